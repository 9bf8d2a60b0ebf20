// Both rewarded-video backends keep the same promises to the ad gateway: the success event
// after Initialise, availability once a video is ready and gone while it plays, the reward
// with its placement only for a video watched to the end, none for one closed early.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/service_backends/promotion_ad_service.hpp"
#include "platform/service_backends/recording_services.hpp"
#include "platform/service_backends/services_test_support.hpp"

namespace hm {
namespace {

// Runs one set of typed tests over two ad backends through their common AdService interface, so a
// backend that behaves differently fails under its own type. Each wrapper struct turns loading,
// watching and closing into what its backend needs: passing time for one, direct commands for the
// other. The fixture listens to the service's events and collects what they report. A test
// initialises, ticks once, loads and shows a video, then ends it and reads the collected lists.
std::unique_ptr<AdPromotions> OnePromotion() {
    auto made = std::make_unique<AdPromotions>();
    AdPromotions& promotions = *made;
    // These two durations are tied to the ticks in PromotionBackend: Load passes 3 s and
    // WatchToTheEnd 15 s. Change them together.
    promotions.loadSeconds = 3;
    promotions.videoSeconds = 15;
    Promotion forest;
    forest.kind = "level";
    forest.title = "The Forest";
    forest.tagline = "Guards walk between the pines.";
    forest.picture.push_back({PromotionShapeKind::Wedge, {0.2f, 0.1f}, {0.8f, 0.7f}, Color::white(), 90, 0.16f});
    promotions.promotions.push_back(forest);
    return made;
}

// How a test makes each backend load, finish and close a video.
struct PromotionBackend {
    // The service is given a raw pointer to the promotions, so they are declared first: members
    // are built in this order and destroyed in reverse, and the promotions outlive the service.
    std::unique_ptr<AdPromotions> promotions = OnePromotion();
    PromotionAdService service{promotions.get()};
    void Load() { service.Tick(3.0f); }
    void WatchToTheEnd() {
        // Fifteen ticks of one second add up to videoSeconds.
        for (int i = 0; i < 15; ++i) service.Tick(1.0f);
    }
    void CloseEarly() {
        // Four of the fifteen seconds have played, so the video is under way but far from its end.
        service.Tick(4.0f);
        service.CloseVideo();
    }
};

// This backend is told what happens to the video instead of being given time, so its steps are
// plain calls.
struct RecordingBackend {
    RecordingAdService service;
    void Load() { service.MakeVideoReady(); }
    void WatchToTheEnd() { service.FinishVideo(); }
    void CloseEarly() { service.CloseVideo(); }
};

template <class Backend>
class AdServiceContract : public testing::ServicesTest {
protected:
    void SetUp() override {
        testing::ServicesTest::SetUp();
        // The backend is created after the base fixture is ready and destroyed before the base is
        // taken down, so it never outlives that setup.
        backend = std::make_unique<Backend>();
        AdService& s = backend->service;
        // The listeners are added before any test calls Initialise, so no event can be missed.
        // They capture the fixture, which owns the backend and so outlives it.
        s.initialisationSucceeded.Add([this] { ++successes; });
        s.rewardedVideoAvailabilityChanged.Add([this](bool ready) { availability.push_back(ready); });
        s.rewardedVideoRewarded.Add([this](std::string placement) { rewards.push_back(placement); });
    }
    void TearDown() override {
        backend.reset();
        testing::ServicesTest::TearDown();
    }

    std::unique_ptr<Backend> backend;
    int successes = 0;
    std::vector<bool> availability;
    std::vector<std::string> rewards;
};

using Backends = ::testing::Types<PromotionBackend, RecordingBackend>;
TYPED_TEST_SUITE(AdServiceContract, Backends);

TYPED_TEST(AdServiceContract, InitialisingReturnsAtOnceAndSucceedsOnTheNextTick) {
    // In a typed test the fixture is a dependent base class, so its members are only found through
    // this->.
    AdService& service = this->backend->service;
    service.Initialise("");
    EXPECT_EQ(this->successes, 0) << "initialising returns before the service is ready";
    service.Tick(0.01f);
    EXPECT_EQ(this->successes, 1);
    // The second tick shows that success is reported once and not on every tick.
    service.Tick(0.01f);
    EXPECT_EQ(this->successes, 1) << "one success per start";
    EXPECT_FALSE(service.IsRewardedVideoReady()) << "no video is ready before one has loaded";
}

TYPED_TEST(AdServiceContract, AVideoWatchedToTheEndEarnsOneRewardWithItsPlacement) {
    AdService& service = this->backend->service;
    service.Initialise("");
    service.Tick(0.01f);
    this->backend->Load();
    ASSERT_TRUE(service.IsRewardedVideoReady());
    // The list holds each reported change in order, so this also rules out a repeated or an early
    // event.
    EXPECT_EQ(this->availability, std::vector<bool>{true});
    service.ShowRewardedVideo("AD");
    EXPECT_FALSE(service.IsRewardedVideoReady()) << "the video plays; no second one is ready";
    EXPECT_EQ(this->availability, (std::vector<bool>{true, false}));
    EXPECT_TRUE(this->rewards.empty()) << "nothing is earned before the end";
    this->backend->WatchToTheEnd();
    EXPECT_EQ(this->rewards, std::vector<std::string>{"AD"});
}

TYPED_TEST(AdServiceContract, AVideoClosedEarlyEarnsNothing) {
    AdService& service = this->backend->service;
    service.Initialise("");
    service.Tick(0.01f);
    this->backend->Load();
    service.ShowRewardedVideo("AD");
    this->backend->CloseEarly();
    // Passing a full video's length after the close shows that the reward is not merely late.
    this->backend->WatchToTheEnd();
    EXPECT_TRUE(this->rewards.empty());
}

TYPED_TEST(AdServiceContract, ShowingWithoutAReadyVideoDoesNothing) {
    AdService& service = this->backend->service;
    service.Initialise("");
    service.ShowRewardedVideo("AD");
    this->backend->WatchToTheEnd();
    EXPECT_TRUE(this->rewards.empty());
    // Only the false entries are counted. The 15 s just passed are longer than the 3 s a promotion
    // takes to load, so a true may rightly have been reported meanwhile.
    EXPECT_EQ(std::count(this->availability.begin(), this->availability.end(), false), 0)
        << "nothing started playing";
}

}  // namespace
}  // namespace hm
