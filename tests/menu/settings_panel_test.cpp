// The settings panel, share and review: the sliders store and apply the volumes at once, the
// toggle follows the notifications setting (and shows the stored one), the shadows choice acts
// on the renderer at once and is kept, share hands over the game's message, and accepting the
// review request stores it, opens the store page and never asks again.
#include <gtest/gtest.h>

#include "menu/shop_test_scene.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/ui/dropdown.hpp"
#include "platform/ui/toggle.hpp"
#include "profile/zorvik_player_prefs.hpp"
#include "services/audio_manager.hpp"
#include "services/background_music.hpp"

namespace hm {
namespace {

using Keys = PlayerPrefsKeys;
using testing::ShopMenuTest;

class SettingsPanelTest : public ShopMenuTest {
protected:
    // The render settings outlive a single test, so a shadows choice left here would leak into the
    // next one.
    void TearDown() override {
        RenderSettings::Reset();
        ShopMenuTest::TearDown();
    }
    // Reads the volume from the playing source rather than from the profile or the slider. No
    // music player or no source gives -1, which no expected volume equals, so the comparison fails
    // instead of crashing.
    float MusicVolume() {
        const BackgroundMusic* music = BackgroundMusic::Instance();
        return music && music->audioSource() ? music->audioSource()->volume() : -1.0f;
    }
    ui::Toggle& NotificationsToggle() { return *Find("Canvas/Notifications")->GetComponent<ui::Toggle>(); }
    ui::Dropdown& Graphics() { return *Find("Canvas/Graphics")->GetComponent<ui::Dropdown>(); }
};

TEST_F(SettingsPanelTest, TheMusicSliderStoresTheVolumeAndTheMusicPlaysAtItAtOnceAndAtTheNextLaunch) {
    KnownPlayer();
    StartShopMenu();
    EXPECT_FLOAT_EQ(MusicVolume(), 0.5f) << "the stored volume reaches the music at the start";
    // SetValue goes through the slider's value-changed binding, which the scene ties to the
    // manager's OnMusicSliderChanged, so the wiring is tested along with the handler.
    SliderAt("Canvas/Music").SetValue(0.2f);
    EXPECT_FLOAT_EQ(PlayerPrefsContoller::getMusicVolumeValue(), 0.2f);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.2f);

    // The second start builds a new scene whose slider is given no value in the JSON, so the 0.2
    // it shows has to come from the profile.
    StartShopMenu();
    EXPECT_FLOAT_EQ(SliderAt("Canvas/Music").value(), 0.2f);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.2f);
}

TEST_F(SettingsPanelTest, SoundsAtZeroSilenceTheEffectsButNotTheMusic) {
    KnownPlayer();
    StartShopMenu();
    Frames(2);
    const int music = VoiceOf("music");
    ASSERT_GE(music, 0);
    // The gain is taken before the slider moves, as the yardstick for the check that the music did
    // not change.
    const float musicGain = backend_->Gain(music);
    SliderAt("Canvas/Sounds").SetValue(0);
    EXPECT_FLOAT_EQ(PlayerPrefsContoller::getSoundsVolumeValue(), 0);
    AudioManager::Instance->PlayMenuClicked();
    Frames(1);
    const int click = VoiceOf("click");
    // A volume of zero still gives the click a voice, only with gain 0. The assertion also keeps a
    // negative index away from Gain.
    ASSERT_GE(click, 0);
    EXPECT_FLOAT_EQ(backend_->Gain(click), 0) << "the effect is silent";
    EXPECT_FLOAT_EQ(backend_->Gain(music), musicGain) << "the music plays on as it was";
    EXPECT_FLOAT_EQ(MusicVolume(), 0.5f);
}

TEST_F(SettingsPanelTest, TheToggleShowsTheStoredSettingAndTheNotificationsFollowIt) {
    KnownPlayer();
    // The setting is stored before the menu starts, because this part checks what the toggle shows
    // at launch. Showing it must schedule nothing.
    PlayerPrefsContoller::SetNotifications(false);
    StartShopMenu();
    EXPECT_FALSE(NotificationsToggle().isOn()) << "a stored off shows off";
    EXPECT_EQ(notifications->scheduleCalls, 0);

    NotificationsToggle().SetIsOn(true);
    EXPECT_TRUE(PlayerPrefsContoller::GetNotifications());
    EXPECT_EQ(notifications->scheduled.size(), 1u);
    // Repeats the handler with the value already set. The number of schedule calls is checked,
    // since cancelling and scheduling again would also leave one reminder in the list.
    menu().OnNotificationToggleClicked(true);
    EXPECT_EQ(notifications->scheduleCalls, 1) << "never a second copy";

    NotificationsToggle().SetIsOn(false);
    EXPECT_FALSE(PlayerPrefsContoller::GetNotifications());
    EXPECT_TRUE(notifications->scheduled.empty()) << "off cancels the reminder";

    // Written to the profile without touching the toggle, so only the next start can bring it to
    // the screen.
    PlayerPrefsContoller::SetNotifications(true);
    StartShopMenu();
    EXPECT_TRUE(NotificationsToggle().isOn()) << "a stored on shows on";
}

TEST_F(SettingsPanelTest, ShadowsOffActAtOnceAndTheNextLaunchStartsWithTheChoice) {
    KnownPlayer();
    StartShopMenu();
    EXPECT_EQ(Graphics().value(), 1) << "the project's default draws shadows";
    // The options are listed as off, then on, so index 0 disables shadows and index 1 brings back
    // hard shadows.
    Graphics().SetValue(0);
    EXPECT_EQ(RenderSettings::shadows(), ShadowQuality::Disable);
    EXPECT_FALSE(PlayerPrefsContoller::GetShadows());

    RenderSettings::Reset();  // a new launch: the project's default, then the stored choice
    // Applied before the menu starts, so the renderer already holds the stored choice. The scene's
    // JSON gives the dropdown the value 1, so the 0 expected below shows that the menu overrides
    // it.
    PlayerPrefsContoller::ApplyStoredShadows();
    StartShopMenu();
    EXPECT_EQ(Graphics().value(), 0);
    EXPECT_FALSE(RenderSettings::shadowsEnabled());

    Graphics().SetValue(1);
    EXPECT_EQ(RenderSettings::shadows(), ShadowQuality::HardOnly);
    EXPECT_TRUE(PlayerPrefsContoller::GetShadows());
}

TEST_F(SettingsPanelTest, ShareHandsTheGamesMessageToTheShareSheetAtTheEndOfTheFrame) {
    KnownPlayer();
    StartShopMenu();
    menu().OnShareClicked();
    menu().OnShareClicked();
    EXPECT_TRUE(share->requests.empty()) << "the frame is drawn first";
    Frames(1);
    // Stops the test here if a request is missing, because the next lines index into the list.
    ASSERT_EQ(share->requests.size(), 2u) << "each press shares";
    EXPECT_EQ(share->requests[0].subject, "Try Harrowmark");
    // Searching backwards from position 0 can match only at the start, so this checks the opening
    // words and leaves the rest of the message free.
    EXPECT_EQ(share->requests[0].text.rfind("I got a new high score. ", 0), 0u) << share->requests[0].text;
}

TEST_F(SettingsPanelTest, AcceptingTheReviewRequestStoresItOpensTheStorePageAndNeverAsksAgain) {
    KnownPlayer();
    // With three played games and no stored review, the menu comes up with the review request in
    // front.
    ZorvikPlayerPrefs::SetInt(Keys::PlayedGames, 3);
    StartShopMenu();
    Settle();
    ASSERT_EQ(menu().currentMenu, CurrentMenu::reviewMessage);
    menu().RequestReview();
    EXPECT_EQ(ZorvikPlayerPrefs::GetInt("Reviewed"), 1);
    EXPECT_EQ(menu().currentMenu, CurrentMenu::Main);
    ASSERT_EQ(urls->opened.size(), 1u);
    EXPECT_EQ(urls->opened[0].rfind("https://", 0), 0u) << urls->opened[0];
    Settle();
    EXPECT_FLOAT_EQ(ScaleOf("Canvas/Review"), 0);

    // The count is set to 3 again, so the condition that raised the request holds once more and
    // the stored review is what keeps it away.
    ZorvikPlayerPrefs::SetInt(Keys::PlayedGames, 3);
    StartShopMenu();
    Settle();
    EXPECT_EQ(menu().currentMenu, CurrentMenu::Main);
    EXPECT_FLOAT_EQ(ScaleOf("Canvas/Review"), 0);
}

}  // namespace
}  // namespace hm
