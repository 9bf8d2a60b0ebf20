// The review request on the shipped menu is modal: while it shows, taps on the main screen's
// buttons reach nothing under it, and the back key answers it with
// "later" (it does not quit); LATER and RATE close it, and only then does the menu below take
// taps and the back key again.
#include <gtest/gtest.h>

#include <memory>

#include "menu/main_menu_manager.hpp"
#include "platform/app/application.hpp"
#include "platform/app/engine.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/node.hpp"
#include "platform/core/screen.hpp"
#include "platform/service_backends/platform_services.hpp"
#include "platform/service_backends/recording_services.hpp"
#include "platform/store/preference_store.hpp"
#include "profile/player_prefs_contoller.hpp"
#include "profile/player_prefs_keys.hpp"
#include "profile/profile_keys.hpp"
#include "profile/zorvik_player_prefs.hpp"
#include "support/screen_taps.hpp"

namespace hm {
namespace {

// Boots the menu scene in-process on an in-memory profile and stops at the open review request,
// where each test starts. The tests queue taps or the back key, let the engine run, then read the
// result from the menu's current state, the panel's scale, the shadow behind it, the saved
// preferences and the recorded links. Services, keys and store are set up before the scene loads,
// and taken down after it is shut.
class ReviewRequest : public ::testing::Test {
protected:
    // A failed ASSERT in here makes GoogleTest skip the test body, so the tests can rely on the
    // request being open.
    void SetUp() override {
        ASSERT_TRUE(SceneManager::LoadIndex());
        Screen::SetSize(540, 960);
        Application::Reset();
        PlatformServices::Reset();
        auto urls = std::make_unique<RecordingUrlOpener>();
        // Ownership moves to PlatformServices on the next line; this borrowed pointer lets a test
        // read what was opened, and must not be used after TearDown resets the services.
        urls_ = urls.get();
        PlatformServices::InstallUrls(std::move(urls));
        ZorvikPlayerPrefs::SetKeys(BuiltInProfileKeys());
        store_ = PreferenceStore::InMemory();
        ZorvikPlayerPrefs::SetStore(store_.get());
        PlayerPrefsContoller::WriteFirstRunDefaultsIfFresh();
        // Has to be written before the scene loads: the assertion that ends SetUp expects a menu
        // started on this profile to show the request.
        ZorvikPlayerPrefs::SetInt(PlayerPrefsKeys::PlayedGames, 3);
        // LoadNow returns an error text, empty on success.
        ASSERT_EQ(SceneManager::LoadNow(0), "");
        Settle();
        ASSERT_EQ(Menu().currentMenu, CurrentMenu::reviewMessage);
    }
    void TearDown() override {
        // The scene goes first, while the store is still set. The store pointer is then cleared
        // before the fixture's members, store_ among them, are destroyed.
        SceneManager::Shutdown();
        ZorvikPlayerPrefs::SetStore(nullptr);
        PlatformServices::Reset();
        Application::Reset();
    }
    // Input is merely queued until frames run, and the exact scale checks of 0 and 1 need the
    // panel to have come to rest.
    void Settle() { engine_.RunFrames(40); }
    MainMenuManager& Menu() { return *MainMenuManager::Instance.Get(); }
    void Tap(const std::string& path) {
        // A failure here leaves Tap alone, not the calling test, which carries on with its own
        // checks.
        ASSERT_TRUE(testing::QueueTap(path)) << path;
        Settle();
    }
    float ReviewScale() { return Menu().uiComponents.reviewMessage->localScale().x; }
    bool Dimmed() { return Menu().uiComponents.dropShadow->activeSelf(); }

    std::unique_ptr<PreferenceStore> store_;
    RecordingUrlOpener* urls_ = nullptr;
    Engine engine_;
};

// The five taps follow one another with no reset, so the checks after the loop cover their
// combined effect.
TEST_F(ReviewRequest, NothingUnderItTakesATap) {
    EXPECT_TRUE(Dimmed());
    // (The rewards and bonus buttons lie under the request's own two buttons.)
    for (const char* under : {"Canvas/Main/Shop", "Canvas/Main/Play", "Canvas/Main/Characters", "Canvas/Main/Settings",
                              "Canvas/Main/Share"})
        Tap(under);
    EXPECT_EQ(Menu().currentMenu, CurrentMenu::reviewMessage);
    EXPECT_FLOAT_EQ(ReviewScale(), 1);
    EXPECT_FALSE(Menu().uiComponents.settingsPanel->localScale().x > 0) << "the settings stayed shut";
    EXPECT_FALSE(Application::quitRequested());
}

// The same key is sent twice: the first press must change the menu to Main without a quit request,
// the second must raise one.
TEST_F(ReviewRequest, BackMeansLaterAndTheNextBackQuits) {
    testing::QueueBackKey();
    Settle();
    EXPECT_FALSE(Application::quitRequested()) << "back answers the request, it does not quit under it";
    EXPECT_EQ(Menu().currentMenu, CurrentMenu::Main);
    EXPECT_FLOAT_EQ(ReviewScale(), 0);
    EXPECT_FALSE(Dimmed());
    EXPECT_EQ(ZorvikPlayerPrefs::GetInt("Reviewed"), 0) << "later is no answer for good";
    testing::QueueBackKey();
    Settle();
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(ReviewRequest, LaterClosesItAndTheMenuBelowTakesTapsAgain) {
    Tap("Canvas/ReviewMessage/Later");
    EXPECT_EQ(Menu().currentMenu, CurrentMenu::Main);
    EXPECT_FLOAT_EQ(ReviewScale(), 0);
    EXPECT_FALSE(Dimmed());
    Tap("Canvas/Main/Shop");
    EXPECT_EQ(Menu().currentMenu, CurrentMenu::shop) << "the shop opens once the request is answered";
    // Checked last, so it covers both the Later tap and the Shop tap.
    EXPECT_TRUE(urls_->opened.empty());
}

TEST_F(ReviewRequest, RateOpensTheStorePageAndClosesIt) {
    Tap("Canvas/ReviewMessage/Accept");
    // Accept stores 1, where answering with back leaves 0.
    EXPECT_EQ(ZorvikPlayerPrefs::GetInt("Reviewed"), 1);
    EXPECT_EQ(urls_->opened.size(), 1u);
    EXPECT_EQ(Menu().currentMenu, CurrentMenu::Main);
    EXPECT_FALSE(Dimmed());
    Tap("Canvas/Main/Play");
    EXPECT_EQ(Menu().currentMenu, CurrentMenu::Environement);
}

}  // namespace
}  // namespace hm
