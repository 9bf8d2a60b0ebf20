// The level manager finds the level's parts below itself, fixes the frame pacing and is the
// level's singleton; the next level's manager takes over once the first level is gone.
#include "level/game_manager.hpp"

#include <gtest/gtest.h>

#include <string>

#include "hud/game_ui_controller.hpp"
#include "platform/app/application.hpp"
#include "platform/app/engine.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/assets/scene_manager.hpp"
#include "player/player_controller.hpp"
#include "player/player_shooting.hpp"
#include "player/positions_manager.hpp"

namespace hm {
namespace {

// Loads small levels from inline scene text, runs them for a frame and checks what GameManager has
// set up by then. Load is the shared path: it parses the text, activates the scene and steps the
// engine once, after which the tests read GameManager::Instance or the shooting settings. The
// active scene, the frame pacing and the asset database are reached through static calls, so the
// tests set their own starting values and the fixtures tear the shared state down.
class GameManagerTest : public ::testing::Test {
protected:
    // Runs before engine_ is destroyed, so the scene goes while the engine still exists.
    void TearDown() override { SceneManager::Shutdown(); }

    Scene* Load(const std::string& text) {
        SceneLoadResult r = LoadSceneText(text, "level.json");
        EXPECT_TRUE(r.scene) << r.error;
        Scene* scene = SceneManager::Activate(std::move(r.scene));
        engine_.Frame(1.0f / 60);
        return scene;
    }

    Engine engine_;
};

TEST_F(GameManagerTest, FindsTheFirstActivePartsBelowItselfAndStartsInGame) {
    // Both values differ from the ones expected at the end, 0 and 60, so the test passes only if
    // loading the level sets them.
    Application::SetVSyncCount(1);
    Application::SetTargetFrameRate(30);
    // Two decoys test the search: a PositionsManager outside the level that comes first in the
    // text, and a GameUiController on an inactive node ahead of the active one.
    Scene* scene = Load(R"({"nodes": [
      {"name": "Outside", "components": [{"component": "PositionsManager"}]},
      {"name": "Level", "components": [{"component": "GameManager", "gameState": 0}], "children": [
        {"name": "Off", "active": false, "components": [{"component": "GameUiController"}]},
        {"name": "Ui", "children": [{"name": "Hud", "components": [{"component": "GameUiController"}]}]},
        {"name": "Time", "components": [{"component": "TimeManager"}]},
        {"name": "Positions", "components": [{"component": "PositionsManager"}]}]}]})");
    GameManager* manager = GameManager::Instance.Get();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameState, GameState::InGame);
    ASSERT_NE(manager->positionsManager(), nullptr);
    EXPECT_EQ(&manager->positionsManager()->node(), scene->Find("Level/Positions"));
    ASSERT_NE(manager->gameUiController(), nullptr);
    EXPECT_EQ(&manager->gameUiController()->node(), scene->Find("Level/Ui/Hud"));
    EXPECT_TRUE(manager->timeManager);
    EXPECT_EQ(Application::vSyncCount(), 0);
    EXPECT_EQ(Application::targetFrameRate(), 60);
}

TEST_F(GameManagerTest, TheNextLevelsManagerTakesOverWithItsOwnSettings) {
    Load(R"({"nodes": [{"name": "Level", "components": [
      {"component": "GameManager", "levelSettings": {"RemainingBullets": 3, "Score": 10}}]}]})");
    GameManager* first = GameManager::Instance.Get();
    ASSERT_NE(first, nullptr);

    // Loaded without a shutdown in between, so the activation itself has to replace the first
    // level.
    Load(R"({"nodes": [{"name": "Level", "components": [
      {"component": "GameManager", "levelSettings": {"RemainingBullets": 7}}]}]})");
    GameManager* second = GameManager::Instance.Get();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->levelSettings.RemainingBullets, 7);
    // This record names no Score, so a 10 here would have leaked from the first level.
    EXPECT_EQ(second->levelSettings.Score, 0);
}

TEST_F(GameManagerTest, ASecondManagerInTheSameLevelLeavesTheSlotAlone) {
    Scene* scene = Load(R"({"nodes": [
      {"name": "A", "components": [{"component": "GameManager"}]},
      {"name": "B", "components": [{"component": "GameManager"}]}]})");
    ASSERT_TRUE(GameManager::Instance);
    EXPECT_EQ(&GameManager::Instance->node(), scene->Find("A"));
}

// The bullet-height offset reaches the player's shooting settings at level start, and an
// inactive or zero offset switches off the one a previous level left behind.
struct OffsetCase {
    const char* name;
    // Spliced into the scene text as it stands, so it must be a complete JSON value.
    std::string record;
    // The flag expected after the start, which can differ from the one in the record.
    bool active;
    float height;
};

class GameManagerOffsetTest : public GameManagerTest, public ::testing::WithParamInterface<OffsetCase> {
protected:
    // The scene goes first because its player refers to the shooting settings held by the asset
    // database.
    void TearDown() override {
        GameManagerTest::TearDown();
        AssetDatabase::Clear();
    }
};

TEST_P(GameManagerOffsetTest, HandsTheLevelsBulletHeightToTheShootingSettings) {
    const OffsetCase& c = GetParam();
    auto owned = std::make_unique<PlayerShooting>();
    owned->SetTemporaryBulletTargetY(3);  // left by the level played before
    // The database takes ownership, and the raw pointer serves until Clear. The settings must be
    // added before Load, under the path that the player's "shooting" field names, so that the
    // player and the checks share one object.
    PlayerShooting* shooting = static_cast<PlayerShooting*>(AssetDatabase::Add("test/offset_shooting.json", std::move(owned)));
    Load(R"({"nodes": [
      {"name": "Level", "components": [{"component": "GameManager", "temporaryBulletYTarget": )" + c.record + R"(}]},
      {"name": "Rio", "components": [{"component": "PlayerController", "imISelected": true,
                                      "shooting": "@test/offset_shooting.json"}]}]})");
    EXPECT_EQ(shooting->temporaryYTarget.isActive, c.active);
    EXPECT_NEAR(shooting->BulletHeight(), c.height, 1e-5f);
}

// The normal height is 1.7, so an active offset of 0.5 gives 2.2. The leftover offset of 3 must be
// gone in all three cases.
const OffsetCase kOffsetCases[] = {
    {"ActiveOffsetRaisesTheBullets", R"({"isActive": true, "targetY": 0.5})", true, 2.2f},
    {"ActiveZeroOffsetIsTheNormalHeight", R"({"isActive": true, "targetY": 0})", false, 1.7f},
    {"InactiveRecordIsTheNormalHeight", R"({"isActive": false, "targetY": 0.5})", false, 1.7f},
};
INSTANTIATE_TEST_SUITE_P(GameManager, GameManagerOffsetTest, ::testing::ValuesIn(kOffsetCases),
                         [](const ::testing::TestParamInfo<OffsetCase>& testCase) { return testCase.param.name; });

}  // namespace
}  // namespace hm
