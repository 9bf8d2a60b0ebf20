// The ad gateway: it starts the service with the build's key, is ready once the service says
// so, plays a video only when one is ready (logging the two lines otherwise), and forwards
// each event once to each live menu however often that menu attached its handlers.
#include "services/zorvik_ad_manager.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/service_backends/ads_app_key.hpp"
#include "platform/service_backends/services_test_support.hpp"
#include "services/device_services_scene.hpp"
#include "support/probe_components.hpp"

namespace hm {
namespace {

// Drives the ad gateway against the recording ad service: a test starts a scene holding the
// manager and a menu, attaches the menu's handlers, then makes the recorder report a ready or
// finished video. The handlers append to availability and rewards, so the length of those lists
// shows how often each event arrived. The key comes from an environment variable that the fixture
// sets before SetUp runs.
constexpr const char* kManagerNode = R"({"name": "Ads", "components": [{"component": "ZorvikADManager"}]})";
// Stands for the menu that attaches its handlers.
constexpr const char* kMenuNode = R"({"name": "Menu", "components": [{"component": "Probe"}]})";

class ZorvikADManagerTest : public testing::DeviceServicesTest {
protected:
    void SetUp() override {
        testing::DeviceServicesTest::SetUp();
        // Drops a setting kept from an earlier test, so this test's environment decides the key.
        AdsAppKeySetting::Forget();
    }
    void TearDown() override {
        AdsAppKeySetting::Forget();
        testing::DeviceServicesTest::TearDown();
    }
    // Can be called again within a test: Load replaces the scene, and menu and the returned
    // manager then belong to the new one.
    ZorvikADManager& Start() {
        Scene* scene = Load(std::string(kManagerNode) + "," + kMenuNode);
        menu = scene->Find("Menu")->GetComponent<test::Probe>();
        EXPECT_TRUE(ZorvikADManager::Instance);
        return *ZorvikADManager::Instance;
    }
    // The owner is what ties the handlers to a menu. They capture the fixture and not the menu, so
    // a call made after the menu is gone would show up in the lists.
    void Attach(ZorvikADManager& manager, const Object& owner) {
        manager.InitBonusRewarded(
            owner, [this](bool available) { availability.push_back(available); },
            [this](std::string placement) { rewards.push_back(placement); });
    }

    testing::ScopedEnvironment key{AdsAppKeySetting::kEnvironmentVariable, "A1h4H9d4J4r8R6v9R9y0T2s2Z0k9N5j3"};
    // Points the configuration lookup at a directory that does not exist, so a key in the user's
    // own settings cannot affect the result.
    testing::ScopedEnvironment config{"XDG_CONFIG_HOME", "/nonexistent-harrowmark-config"};
    test::Probe* menu = nullptr;
    std::vector<bool> availability;
    std::vector<std::string> rewards;
};

TEST_F(ZorvikADManagerTest, StartsTheServiceWithTheBuildsKeyAndIsReadyOnItsSuccess) {
    // Capturing begins before Start, so the check for the key covers the start-up lines too.
    LogCapture log;
    ZorvikADManager& manager = Start();
    ASSERT_EQ(ads->initialisedKeys, std::vector<std::string>{"A1h4H9d4J4r8R6v9R9y0T2s2Z0k9N5j3"});
    Frames(1);
    EXPECT_TRUE(manager.AdsReady());
    EXPECT_TRUE(log.Contains("xxx: the ad service initialised successfully"));
    EXPECT_FALSE(log.Contains("A1h4H9d4J4r8R6v9R9y0T2s2Z0k9N5j3")) << "the key never reaches the log";
}

TEST_F(ZorvikADManagerTest, ShowRewardedWithoutAReadyVideoLogsTwoLinesAndPlaysNothing) {
    ZorvikADManager& manager = Start();
    // Capturing begins after Start, because the exact comparison below leaves no room for start-up
    // lines.
    LogCapture log;
    manager.showRewarded();
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"xxx: showRewarded...", "xxx: showRewarded not ready..."}));
    EXPECT_TRUE(ads->shownPlacements.empty());
}

TEST_F(ZorvikADManagerTest, AReadyVideoPlaysWithThePlacementAd) {
    ZorvikADManager& manager = Start();
    ads->MakeVideoReady();
    manager.showRewarded();
    EXPECT_EQ(ads->shownPlacements, std::vector<std::string>{"AD"});
    ASSERT_TRUE(ads->playing);
}

TEST_F(ZorvikADManagerTest, HandlersAttachedAgainForTheSameMenuHearEachEventOnce) {
    ZorvikADManager& manager = Start();
    // Three attachments with one owner must act as one: a single ready event gives one entry, not
    // three.
    for (int i = 0; i < 3; ++i) Attach(manager, *menu);
    ads->MakeVideoReady();
    EXPECT_EQ(availability, (std::vector<bool>{true}));
    manager.showRewarded();
    ads->FinishVideo();
    EXPECT_EQ(rewards, std::vector<std::string>{"AD"}) << "one reward however often the menu attached";
}

TEST_F(ZorvikADManagerTest, HandlersOfADestroyedMenuAreNeverCalled) {
    ZorvikADManager& manager = Start();
    Attach(manager, *menu);
    menu->scene().Destroy(&menu->node());
    // Lets the destruction take effect before the events are sent; menu must not be used from here
    // on.
    Frames(1);
    ads->MakeVideoReady();
    manager.showRewarded();
    ads->FinishVideo();
    EXPECT_TRUE(availability.empty());
    EXPECT_TRUE(rewards.empty());
}

TEST_F(ZorvikADManagerTest, AVideoReadyBeforeTheMenuAttachedIsReportedToItAtOnce) {
    ZorvikADManager& manager = Start();
    ads->MakeVideoReady();
    // No event follows the attachment, so the one entry can come only from InitBonusRewarded
    // itself.
    Attach(manager, *menu);
    EXPECT_EQ(availability, (std::vector<bool>{true})) << "the bonus button would otherwise never turn ready";
}

TEST_F(ZorvikADManagerTest, AManagerOfALaterSceneServesAndIsReadyToo) {
    Start();
    Frames(1);
    // The second scene brings a new manager, while the ad service is the same recorder that was
    // already started once.
    ZorvikADManager& second = Start();
    Frames(1);
    EXPECT_TRUE(second.AdsReady()) << "the service reports its success to every start";
    Attach(second, *menu);
    ads->MakeVideoReady();
    second.showRewarded();
    ads->FinishVideo();
    EXPECT_EQ(rewards.size(), 1u);
}

TEST_F(ZorvikADManagerTest, ABuildWithoutAKeySaysSoOnceAndStillStartsTheService) {
    // Unsets the variable that the fixture set, for the length of this test.
    testing::ScopedEnvironment noKey(AdsAppKeySetting::kEnvironmentVariable, std::nullopt);
    LogCapture log;
    Start();
    Start();
    // One entry per start: a missing key does not stop the manager from initialising the service.
    EXPECT_EQ(ads->initialisedKeys, (std::vector<std::string>{"", ""}));
    int lines = 0;
    // Each comparison adds 0 or 1, so this counts the matching lines over both starts.
    for (const std::string& line : log.Lines()) lines += line.find("no AdsAppKey") != std::string::npos;
    EXPECT_EQ(lines, 1) << log.Joined();
}

}  // namespace
}  // namespace hm
