// The HUD's counters, the out-of-bullets loss and the level's outcome.
#include "hud/game_ui_controller.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "input/floating_joystick.hpp"
#include "level/game_manager.hpp"
#include "platform/app/engine.hpp"
#include "platform/app/run_summary.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "player/player_controller.hpp"
#include "player/player_positions.hpp"
#include "platform/store/preference_store.hpp"
#include "support/installed_profile.hpp"
#include "platform/ui/text.hpp"
#include "profile/player_prefs_contoller.hpp"
#include "profile/profile_keys.hpp"
#include "profile/zorvik_player_prefs.hpp"

namespace hm {
namespace {

constexpr float kFrame = 0.02f;

// Each test builds a small level around the HUD with Start and then drives it through the static
// instances of the HUD, the player and the game manager. All of them belong to the active scene,
// so they may be used only between Start and TearDown.
class GameUiControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The choice is stored before a scene exists, since the HUD picks the character's icon
        // from it on loading. Eva differs from the player node's name, Rio, so the icon shown must
        // come from the profile.
        PlayerPrefsContoller::SetSelectCharacter("Eva", 1);
    }
    void TearDown() override {
        SceneManager::Shutdown();
    }

    // Two positions: the first guarded by `firstCount`, the last empty. One bullet.
    GameUiController& Start(int firstCount) {
        // The enemy count is spliced into the scene text. The inactive position carries 9 enemies
        // so that counting it by mistake would show: 3 would become 12.
        const std::string text = R"({"nodes": [
          {"name": "Level", "components": [{"component": "GameManager", "levelSettings": {"RemainingBullets": 1, "Score": 4}}],
           "children": [
            {"name": "Hud", "components": [{"component": "GameUiController",
               "bulletCountSettings": {"Text": "Level/Hud/Bullets", "IconsContainer": "Level/Hud/Icons"},
               "enemyCountSettings": {"text": "Level/Hud/Enemies"}}],
             "children": [
              {"name": "Bullets", "children": [{"name": "Label", "components": [{"component": "Text"}]}]},
              {"name": "Enemies", "components": [{"component": "Text"}]},
              {"name": "Icons", "children": [{"name": "Rio", "active": false}, {"name": "Eva", "active": false}]}]},
            {"name": "P1", "components": [{"component": "PlayerPositions", "EnemyCount": )" + std::to_string(firstCount) + R"(}],
             "children": [{"name": "CoverPoint"}, {"name": "AimPoint"}, {"name": "Waypoints"}]},
            {"name": "P2", "components": [{"component": "PlayerPositions", "EnemyCount": 0}],
             "children": [{"name": "CoverPoint"}, {"name": "AimPoint"}]},
            {"name": "Unused", "active": false, "components": [{"component": "PlayerPositions", "EnemyCount": 9}]}]},
          {"name": "Joystick", "components": [{"component": "FloatingJoystick"}]},
          {"name": "Rio", "components": [{"component": "PlayerController", "imISelected": true,
            "positions": ["Level/P1", "Level/P2"]}]}]})";
        SceneLoadResult r = LoadSceneText(text, "hud.json");
        // EXPECT rather than ASSERT, because a fatal GoogleTest assertion returns without a value
        // and this function must return a reference.
        EXPECT_TRUE(r.scene) << r.error;
        scene_ = SceneManager::Activate(std::move(r.scene));
        engine_.Frame(kFrame);
        EXPECT_TRUE(GameUiController::Instance);
        return *GameUiController::Instance;
    }
    void Seconds(float s) { engine_.RunFrames(static_cast<int>(s / kFrame + 0.5f), kFrame); }
    // The last bullet is spent, as a shot spends it.
    void SpendLastBullet(GameUiController& hud) {
        // The settings hold the real count and the HUD reads it from there, so the value must
        // change before the refresh.
        GameManager::Instance->levelSettings.RemainingBullets = 0;
        hud.RefreshBulletCount();
    }

    // Searches the children too: the bullet text sits on a child of its node, the enemy text on
    // the node itself.
    std::string TextOf(const char* path) { return scene_->Find(path)->GetComponentInChildren<ui::Text>()->text; }

    // Declared first, so the profile is in place before the engine is built and goes only after
    // it.
    testing::InstalledProfile profile_;
    Engine engine_;
    Scene* scene_ = nullptr;
};

TEST_F(GameUiControllerTest, CountsTheBulletsAndTheEnemiesOfActivePositions) {
    GameUiController& hud = Start(3);
    EXPECT_EQ(hud.bulletCount(), 1);
    EXPECT_EQ(TextOf("Level/Hud/Bullets"), "1");
    EXPECT_EQ(hud.enemyCount(), 3);
    EXPECT_EQ(TextOf("Level/Hud/Enemies"), "3");
    EXPECT_TRUE(scene_->Find("Level/Hud/Icons/Eva")->activeSelf());
    EXPECT_FALSE(scene_->Find("Level/Hud/Icons/Rio")->activeSelf());

    // Index 0 is Level/P1, the only guarded position. After the decrease the HUD is told to add up
    // again, giving 3 - 1 = 2.
    PlayerController::Instance->positions[0]->DecreaseEnemyCount();
    hud.UpdateEnemyCountValues();
    EXPECT_EQ(hud.enemyCount(), 2);
    EXPECT_EQ(TextOf("Level/Hud/Enemies"), "2");
}

TEST_F(GameUiControllerTest, TheLastBulletSwitchesTheJoystickOffAndLosesThreeSecondsLater) {
    GameUiController& hud = Start(2);
    SpendLastBullet(hud);
    EXPECT_EQ(hud.bulletCount(), 0);
    EXPECT_EQ(TextOf("Level/Hud/Bullets"), "0");
    EXPECT_FALSE(scene_->Find("Joystick")->activeSelf());
    // The two waits end at 2.9 s and 3.1 s, on either side of the three-second delay.
    Seconds(2.9f);
    EXPECT_EQ(hud.outcome(), LevelOutcome::None);
    Seconds(0.2f);
    EXPECT_EQ(hud.outcome(), LevelOutcome::Lost);
}

TEST_F(GameUiControllerTest, TheLastBulletDoesNotLoseALevelFinishedTwoSecondsLater) {
    GameUiController& hud = Start(1);
    PlayerController& player = *PlayerController::Instance;
    SpendLastBullet(hud);
    Seconds(1.5f);
    // The player has reached the empty last position (the win is the run's business).
    player.currentPositionIndex = 1;
    ASSERT_TRUE(player.IsAllEnemiesEliminatedAndLevelFinish());
    // 4.5 s have passed since the last bullet, well beyond the three seconds, so a loss that was
    // still due would have shown by now.
    Seconds(3);
    EXPECT_EQ(hud.outcome(), LevelOutcome::None);
}

TEST_F(GameUiControllerTest, TheFirstEndIsTheOutcomeAndTheSummaryReportsTheLevel) {
    GameUiController& hud = Start(2);
    hud.PlayerLose();
    // The win comes after the loss and must not replace it.
    hud.PlayerWin();
    EXPECT_EQ(hud.outcome(), LevelOutcome::Lost);

    const Json summary = RunSummary::Build("hud", 10, 0.2);
    EXPECT_EQ(summary["outcome"], "lost");
    EXPECT_EQ(summary["player_state"], "Cover");
    EXPECT_EQ(summary["position_index"], 0);
    // The score and the bullets are the values given in levelSettings, as nothing was fired or
    // scored in this level.
    EXPECT_EQ(summary["score"], 4);
    EXPECT_EQ(summary["remaining_bullets"], 1);
    EXPECT_EQ(summary["shots"], 0);
    EXPECT_EQ(summary["enemies_left"], 0) << "the living enemies: none stand in this level, whatever the positions count";
}

}  // namespace
}  // namespace hm
