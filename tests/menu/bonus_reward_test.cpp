// The bonus video: the button's looks follow the ad manager, a tap plays a video only from
// the ready look, a watched video offers x10 gold and confirming takes exactly 10 gold once,
// however often the handlers were attached and however often confirm is tapped; the back key
// never reaches the menu while a video plays.
#include <gtest/gtest.h>

#include "menu/shop_test_scene.hpp"
#include "platform/app/application.hpp"
#include "platform/core/log.hpp"
#include "profile/zorvik_player_prefs.hpp"

namespace hm {
namespace {

using Keys = PlayerPrefsKeys;
using testing::ShopMenuTest;

// Plays the part of the player and of the ad manager against a running shop menu. The usual path
// is to start the menu, wait until it has attached its video handlers, report a video as ready,
// tap the bonus button, end the video and confirm the reward. Finishing a video earns the offer,
// while closing it does not. The results are read from the stored gold, the message's scale and
// the button's look.
class BonusRewardTest : public ShopMenuTest {
protected:
    // The button's look: which of its three children shows.
    std::string Look() {
        // The names of all visible children are joined with a plus, so two at once would read
        // "icon+loading" and none would read as empty. Comparing with a single name therefore also
        // proves that the other two are hidden.
        std::string look;
        for (const char* name : {"icon", "noConnection", "loading"})
            if (Active(std::string("Canvas/Bonus/") + name)) look += look.empty() ? name : std::string("+") + name;
        return look;
    }
    void WatchAVideo() {
        menu().OnBonusButtonClicked();
        // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
        ASSERT_TRUE(ads->playing);
        ads->FinishVideo();
        Frames(1);
    }
};

TEST_F(BonusRewardTest, TheButtonTurnsReadyWhenTheManagerReportsAVideoTwoSecondsAfterTheStart) {
    KnownPlayer();
    StartShopMenu();
    ads->MakeVideoReady();
    Frames(60);
    EXPECT_EQ(Look(), "loading") << "the handlers are attached 2 s after the start";
    menu().OnBonusButtonClicked();
    EXPECT_TRUE(ads->shownPlacements.empty()) << "a tap on the loading look does nothing";

    // The capture begins after the video was made ready, so the "True" line it finds was logged
    // while the handlers were being attached. A video that is ready before anyone listens is still
    // noticed.
    LogCapture log;
    WaitForBonusHandlers();
    EXPECT_TRUE(log.Contains("RewardedVideoAvailabilityChangedEvent: True"));
    EXPECT_EQ(Look(), "icon");
    menu().RewardedVideoAvailabilityChangedEvent(false);
    EXPECT_TRUE(log.Contains("RewardedVideoAvailabilityChangedEvent: False"));
    EXPECT_EQ(Look(), "icon") << "a lost video changes nothing";

    menu().OnBonusButtonClicked();
    // The list holds exactly one entry, the tap on the ready look; the earlier tap on the loading
    // look has left no trace in it.
    EXPECT_EQ(ads->shownPlacements, std::vector<std::string>{"AD"});
}

TEST_F(BonusRewardTest, AWatchedVideoOffersTenGoldAndConfirmingTakesThemOnceHoweverOftenTheHandlersWereAttached) {
    KnownPlayer();
    Balances(20, 0);
    StartShopMenu();
    WaitForBonusHandlers();
    // If each attachment added another listener, one finished video would be reported several
    // times and could pay more than the 10 gold expected below.
    for (int i = 0; i < 3; ++i) menu().InitBonusRewardedAd();  // attached again and again
    Frames(125);
    ads->MakeVideoReady();
    WatchAVideo();
    Settle();

    EXPECT_TRUE(Active("Canvas/BonusRewardMessage/Icons/Gold"));
    for (const char* other : {"SilenceBullet", "ReflectiveBullet", "CurvedBullet", "Slowmotion", "SuperShoot", "Gem"})
        EXPECT_FALSE(Active(std::string("Canvas/BonusRewardMessage/Icons/") + other)) << other;
    EXPECT_EQ(TextAt("Canvas/BonusRewardMessage/Count_text"), "x10");
    EXPECT_FLOAT_EQ(ScaleOf("Canvas/BonusRewardMessage"), 1);
    EXPECT_FLOAT_EQ(DimmingAlpha(), 0.7f);
    EXPECT_EQ(Look(), "loading") << "no new video until the manager reports one";
    EXPECT_EQ(ZorvikPlayerPrefs::GetInt(Keys::GoldCoins), 20) << "nothing is taken before the confirm";

    menu().OnConfirmBonusRewardClicked();
    // Read before any frame runs: the gold is stored by the confirm itself and does not wait for
    // the message to close. The label on the screen is checked after the animation has settled.
    EXPECT_EQ(ZorvikPlayerPrefs::GetInt(Keys::GoldCoins), 30);
    Settle();
    EXPECT_FLOAT_EQ(ScaleOf("Canvas/BonusRewardMessage"), 0);
    EXPECT_FALSE(Active("Canvas/DropShadow"));
    EXPECT_EQ(TextAt("Canvas/Gold"), "30");

    // The next video pays once again.
    ads->MakeVideoReady();
    Frames(130);
    EXPECT_EQ(Look(), "icon");
    WatchAVideo();
    menu().OnConfirmBonusRewardClicked();
    // 20 + 10 + 10: the second video pays without the handlers being attached anew by the test.
    EXPECT_EQ(ZorvikPlayerPrefs::GetInt(Keys::GoldCoins), 40);
}

TEST_F(BonusRewardTest, ASecondConfirmTapWhileTheMessageClosesAddsNothing) {
    KnownPlayer();
    Balances(0, 0);
    StartShopMenu();
    WaitForBonusHandlers();
    // The handler is called although no message is open, so it must itself know whether a reward
    // is due.
    menu().OnConfirmBonusRewardClicked();
    EXPECT_EQ(ZorvikPlayerPrefs::GetInt(Keys::GoldCoins), 0) << "no video, no bonus";

    ads->MakeVideoReady();
    Frames(1);
    WatchAVideo();
    Settle();
    menu().OnConfirmBonusRewardClicked();
    Frames(3);  // the message is still shrinking
    // Guards the case under test: had the message already closed, the next confirm would not fall
    // into the closing animation. The three confirms after the video come while it is open,
    // shrinking and closed, and together they add 10.
    ASSERT_GT(ScaleOf("Canvas/BonusRewardMessage"), 0.0f);
    menu().OnConfirmBonusRewardClicked();
    Settle();
    menu().OnConfirmBonusRewardClicked();
    EXPECT_EQ(ZorvikPlayerPrefs::GetInt(Keys::GoldCoins), 10);
}

TEST_F(BonusRewardTest, AVideoClosedEarlyOffersNothing) {
    KnownPlayer();
    Balances(5, 0);
    StartShopMenu();
    ads->MakeVideoReady();
    WaitForBonusHandlers();
    menu().OnBonusButtonClicked();
    // Closing differs from FinishVideo in WatchAVideo: the video ends without a reward, so the
    // confirm below must leave the 5 gold as they are.
    ads->CloseVideo();
    Settle();
    EXPECT_FLOAT_EQ(ScaleOf("Canvas/BonusRewardMessage"), 0);
    menu().OnConfirmBonusRewardClicked();
    EXPECT_EQ(ZorvikPlayerPrefs::GetInt(Keys::GoldCoins), 5);
}

TEST_F(BonusRewardTest, TheBackKeyNeverReachesTheMenuWhileAVideoPlays) {
    KnownPlayer();
    StartShopMenu();
    ads->MakeVideoReady();
    WaitForBonusHandlers();
    menu().OnBonusButtonClicked();
    ASSERT_TRUE(ads->playing);
    PressBackKey();
    EXPECT_FALSE(Application::quitRequested()) << "the main screen's back key would quit the game";
    EXPECT_EQ(menu().currentMenu, CurrentMenu::Main);
    EXPECT_FALSE(Playing("back"));

    ads->CloseVideo();
    // The same key press now asks to quit, which shows that the earlier press was held back by the
    // video and not simply lost.
    PressBackKey();
    EXPECT_TRUE(Application::quitRequested()) << "after the video the back key is the menu's again";
}

}  // namespace
}  // namespace hm
