// Where a fresh profile starts: the guide scene when the game opens in the main menu, and
// straight into a level (with the first-run defaults in place) when a level is launched.
#include <gtest/gtest.h>

#include <memory>

#include "platform/app/command_line.hpp"
#include "platform/app/engine.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/store/preference_store.hpp"
#include "support/profile_store.hpp"
#include "profile/player_prefs_contoller.hpp"
#include "profile/player_prefs_keys.hpp"
#include "profile/profile_startup.hpp"
#include "profile/zorvik_player_prefs.hpp"

namespace hm {
namespace {

// The asset root, scene index, profile keys and store are shared by the whole process, so SetUp
// replaces them and TearDown puts the root and index back and detaches the store.
class FirstTimeGuideTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot_ = AssetDatabase::Root();
        AssetDatabase::SetRoot(std::string(HARROWMARK_TEST_DIR) + "/profile/fixtures");
        // The index is read relative to the root, so it has to be loaded after the root changes,
        // here and again in TearDown.
        SceneManager::LoadIndex();
        ZorvikPlayerPrefs::SetKeys(BuiltInProfileKeys());
        store_ = PreferenceStore::InMemory();
        ZorvikPlayerPrefs::SetStore(store_.get());
    }
    void TearDown() override {
        // The scene goes first, while the store is still installed, and the store is detached
        // before store_ is destroyed with the fixture.
        SceneManager::Shutdown();
        ZorvikPlayerPrefs::SetStore(nullptr);
        AssetDatabase::SetRoot(previousRoot_);
        AssetDatabase::Clear();
        SceneManager::LoadIndex();
    }

    std::string previousRoot_;
    std::unique_ptr<PreferenceStore> store_;
    Engine engine_;
};

// The menu's first-run check starts before its facade, so it still sees a fresh profile.
TEST_F(FirstTimeGuideTest, AFreshPlayerInTheMenuIsSentToTheGuideWithTheDefaultsWritten) {
    ASSERT_EQ(SceneManager::LoadNow(0), "");
    engine_.Frame(1.0f / 60);
    // One frame is enough for the menu to start and the guide to take its place as the active
    // scene.
    EXPECT_EQ(SceneManager::ActiveBuildIndex(), 51);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Guide");
    EXPECT_EQ(PlayerPrefsContoller::GetSelectedCharacterName(), "Rio");
}

// The presence of this key marks a known player. Three frames leave room for a late redirect to
// show.
TEST_F(FirstTimeGuideTest, AKnownPlayerStaysInTheMenu) {
    ZorvikPlayerPrefs::SetInt(PlayerPrefsKeys::NotFirstTimeRun, 1);
    ASSERT_EQ(SceneManager::LoadNow(0), "");
    engine_.RunFrames(3);
    EXPECT_EQ(SceneManager::ActiveBuildIndex(), 0);
}

// The profile is fresh as in the first test, but this menu scene names another guide, so the
// target comes from scene data.
TEST_F(FirstTimeGuideTest, TheSceneChoosesTheGuide) {
    ASSERT_EQ(SceneManager::LoadFileNow("scenes/menu_with_other_guide.json"), "");
    engine_.Frame(1.0f / 60);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "OtherGuide");
}

// Uses a real profile file. TearDown closes it before directory_ is destroyed, also when a test
// stops early.
class ProfileStartupTest : public ::testing::Test {
protected:
    void TearDown() override { CloseProfileForRun(); }

    // An index left out and index 0 both mean the menu; the other indexes used here launch a level
    // directly.
    CommandLine Options(std::optional<int> sceneIndex) const {
        CommandLine options;
        options.profilePath = path_;
        options.sceneIndex = sceneIndex;
        return options;
    }

    // Must be declared before path_, whose initializer asks it for the file name.
    testing::TemporaryDirectory directory_;
    std::string path_ = directory_.File("profile.sqlite");
};

TEST_F(ProfileStartupTest, ALevelLaunchedOnAFreshProfileFindsItsSelectedCharacter) {
    EXPECT_EQ(OpenProfileForRun(Options(3)), "");
    EXPECT_EQ(PlayerPrefsContoller::GetSelectedCharacterName(), "Rio");
    // The profile is closed and the file opened again through a separate store, so the name can
    // only come from what was written to disk.
    CloseProfileForRun();
    EXPECT_EQ(PreferenceStore::Open(path_)->GetString("SelectedCharacterName"), "Rio") << "written to the file";
}

// If the defaults were written here, the menu would take the player for a known one and skip the
// guide. Both passes use the same file, so the first must not leave the key behind either.
TEST_F(ProfileStartupTest, AFreshProfileLaunchedIntoTheMenuIsLeftForTheFirstRunCheck) {
    for (std::optional<int> menu : {std::optional<int>(), std::optional<int>(0)}) {
        EXPECT_EQ(OpenProfileForRun(Options(menu)), "");
        EXPECT_FALSE(ZorvikPlayerPrefs::HasKey(PlayerPrefsKeys::NotFirstTimeRun));
        CloseProfileForRun();
    }
}

TEST_F(ProfileStartupTest, AnExistingProfileIsOpenedUntouched) {
    {
        // The block ends the store's life before OpenProfileForRun opens the same file. The store
        // is detached first because the preferences hold only a pointer to it.
        auto store = PreferenceStore::Open(path_);
        ZorvikPlayerPrefs::SetStore(store.get());
        ZorvikPlayerPrefs::SetKeys(BuiltInProfileKeys());
        ZorvikPlayerPrefs::SetInt(PlayerPrefsKeys::NotFirstTimeRun, 1);
        ZorvikPlayerPrefs::SetInt(PlayerPrefsKeys::GoldCoins, 77);
        ZorvikPlayerPrefs::SetStore(nullptr);
    }
    EXPECT_EQ(OpenProfileForRun(Options(5)), "");
    EXPECT_EQ(ZorvikPlayerPrefs::GetInt(PlayerPrefsKeys::GoldCoins), 77);
    // A level launch would write this default into a fresh profile; its absence shows that an
    // existing one gets no additions.
    EXPECT_FALSE(ZorvikPlayerPrefs::HasKey("SelectedCharacterName"));
}

}  // namespace
}  // namespace hm
