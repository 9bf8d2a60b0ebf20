// The desktop's rewarded video: a promotion drawn over the game with the seconds left until
// the reward, a close button that ends it without a reward, and the next one loading after.
#include "platform/service_backends/promotion_ad_service.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/asset_database.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/service_backends/promotion_overlay.hpp"
#include "platform/service_backends/services_test_support.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"

namespace hm {
namespace {

// Runs the service on the promotions the game ships and collects the placement of every reward, so
// a test can tell no reward from one or from a repeated one.
class PromotionAdServiceTest : public testing::ServicesTest {
protected:
    void SetUp() override {
        testing::ServicesTest::SetUp();
        shipped = AssetDatabase::Load<AdPromotions>(AdPromotions::kPath);
        ASSERT_NE(shipped, nullptr) << "the game ships its promotions";
        service = std::make_unique<PromotionAdService>(shipped);
        service->rewardedVideoRewarded.Add([this](std::string placement) { rewards.push_back(placement); });
        service->Initialise("");
    }
    void TearDown() override {
        // The service goes first, while the scene that holds its overlay still exists.
        service.reset();
        testing::ServicesTest::TearDown();
    }
    // Ticks in steps of a frame, as the game does.
    void Play(float seconds) {
        // The small margin keeps rounding in the summed time from adding a frame: one second is 60
        // ticks, not 61.
        for (float t = 0; t < seconds - 1e-4f; t += 1.0f / 60) service->Tick(1.0f / 60);
    }
    // Looked up afresh on each call, because the overlay comes and goes with the video; null means
    // that none is on screen.
    Node* Overlay() const { return SceneManager::PersistentScene().FindByName(PromotionOverlay::kRootName); }

    const AdPromotions* shipped = nullptr;
    std::unique_ptr<PromotionAdService> service;
    std::vector<std::string> rewards;
};

TEST_F(PromotionAdServiceTest, TheShippedPromotionsLoadInAboutThreeSecondsAndPlayFifteen) {
    EXPECT_FLOAT_EQ(shipped->videoSeconds, 15);
    EXPECT_GE(shipped->promotions.size(), 2u);
    // 2.9 s and then 3.1 s in total lie on either side of a load time of about three seconds.
    Play(2.9f);
    EXPECT_FALSE(service->IsRewardedVideoReady()) << "still loading";
    Play(0.2f);
    ASSERT_TRUE(service->IsRewardedVideoReady());
    ASSERT_NE(service->promotion(), nullptr);
}

TEST_F(PromotionAdServiceTest, PlayingShowsThePromotionOverTheGameWithTheSecondsLeft) {
    Play(3.1f);
    service->ShowRewardedVideo("AD");
    Node* overlay = Overlay();
    ASSERT_NE(overlay, nullptr) << "the video is a screen of the persistent scene";
    const Canvas* canvas = overlay->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_GT(canvas->sortingOrder, 100) << "drawn over the game's canvases";
    EXPECT_EQ(testing::LabelText(overlay, "Title"), service->promotion()->title);
    EXPECT_EQ(testing::LabelText(overlay, "Countdown"), "Reward in 15 s");
    EXPECT_TRUE(overlay->Find("Backdrop")->GetComponent<ui::Image>()->raycastTarget) << "the game below takes no press";

    // 5 of 15 seconds leave 10, and the bar stands at a third. The tolerance of 0.01 is 0.15 s of
    // video, about nine frames.
    Play(5);
    EXPECT_EQ(testing::LabelText(overlay, "Countdown"), "Reward in 10 s");
    EXPECT_NEAR(overlay->Find("ProgressTrack/Fill")->GetComponent<ui::Image>()->fillAmount, 5.0f / 15, 0.01f);
    EXPECT_TRUE(rewards.empty());

    // 15.05 s in total: just past the end, and far too short a time for the next promotion to have
    // loaded, which is checked below.
    Play(10.05f);
    EXPECT_EQ(rewards, std::vector<std::string>{"AD"});
    // Removal of nodes is deferred, so the overlay is looked for only after the destroyed ones are
    // flushed.
    SceneManager::PersistentScene().FlushDestroyed();
    EXPECT_EQ(Overlay(), nullptr) << "the screen leaves with the reward";
    EXPECT_FALSE(service->IsRewardedVideoReady()) << "the next one loads";
    Play(3.1f);
    EXPECT_TRUE(service->IsRewardedVideoReady());
}

TEST_F(PromotionAdServiceTest, TheCloseButtonEndsTheVideoWithoutAReward) {
    Play(3.1f);
    service->ShowRewardedVideo("AD");
    // Well short of 15 s, so closing cannot be mistaken for the natural end.
    Play(4);
    LogCapture log;
    ui::Button* close = Overlay()->Find("Close")->GetComponent<ui::Button>();
    ASSERT_NE(close, nullptr);
    close->Press();
    EXPECT_FALSE(service->IsPlaying());
    EXPECT_TRUE(log.Contains("closed after 4.0 s; no reward")) << log.Joined();
    // Longer than the 11 s that were left, so a video still counting in the background would pay
    // its reward here; also long enough for the next load.
    Play(20);
    EXPECT_TRUE(rewards.empty());
    EXPECT_TRUE(service->IsRewardedVideoReady()) << "another promotion has loaded since";
}

TEST(PromotionAdServiceWithoutPromotions, NeverReportsAVideoAndSaysSoOnce) {
    // Captures from before the service is built, so a message from its constructor would be
    // counted too.
    LogCapture log;
    PromotionAdService service(nullptr);
    int successes = 0;
    service.initialisationSucceeded.Add([&] { ++successes; });
    service.Initialise("");
    // 600 frames are 10 s, far beyond the usual load time. A complaint repeated on each tick would
    // show in the line count.
    for (int i = 0; i < 600; ++i) service.Tick(1.0f / 60);
    EXPECT_EQ(successes, 1) << "the service itself starts";
    EXPECT_FALSE(service.IsRewardedVideoReady());
    EXPECT_EQ(log.Lines().size(), 1u) << log.Joined();
    EXPECT_TRUE(log.Contains("no promotion"));
}

// The seconds left are rounded up: 0.2 s played leaves 14.8, shown as 15, and 14.5 s leaves 0.5,
// shown as 1. So "0 s" does not appear, and the text changes to earned exactly at the end, staying
// so past it.
TEST(PromotionCountdown, CountsWholeSecondsUpAndEndsEarned) {
    struct Case {
        float played;
        const char* text;
    };
    for (const Case c : {Case{0, "Reward in 15 s"}, Case{0.2f, "Reward in 15 s"}, Case{1, "Reward in 14 s"},
                         Case{14.5f, "Reward in 1 s"}, Case{15, "Reward earned"}, Case{16, "Reward earned"}})
        EXPECT_EQ(PromotionOverlay::CountdownText(c.played, 15), c.text) << c.played;
}

// Validation reports one problem at a time, by the path of its field, so the test repairs the kind
// before it can reach the shape.
TEST(AdPromotionsFile, RefusesAPromotionOfAnUnknownKindOrAnInsideOutShape) {
    AdPromotions promotions;
    promotions.promotions.resize(1);
    promotions.promotions[0].kind = "banner";
    auto problem = promotions.Validate();
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->field, "promotions[0].kind");
    promotions.promotions[0].kind = "character";
    // The second corner lies left of the first, 0.4 against 0.5, while the vertical pair is in
    // order: one reversed axis is enough for refusal.
    promotions.promotions[0].picture.push_back({PromotionShapeKind::Circle, {0.5f, 0.5f}, {0.4f, 0.9f}});
    problem = promotions.Validate();
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->field, "promotions[0].picture[0].max");
    // The reversed shape is still there, yet the duration is reported, so it is checked before the
    // promotions.
    promotions.videoSeconds = 0;
    EXPECT_EQ(promotions.Validate()->field, "videoSeconds");
}

}  // namespace
}  // namespace hm
