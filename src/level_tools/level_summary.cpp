/*
 * Copies the state of the running level into a JSON summary. The player, the manager and the HUD
 * are looked up separately, and a missing one leaves its keys out instead of writing zeros, so a
 * reader must expect absent keys. Only the outcome is written in every case. Nothing in the level
 * is changed.
 */
#include "level_tools/level_summary.hpp"

#include <string>

#include "enemy/enemy_target.hpp"
#include "hud/game_ui_controller.hpp"
#include "level/game_manager.hpp"
#include "platform/app/run_summary.hpp"
#include "platform/assets/scene_manager.hpp"
#include "player/player_controller.hpp"

namespace hm {
namespace {

const char* PlayerStateName(PlayerState state) {
    switch (state) {
        case PlayerState::Cover: return "Cover";
        case PlayerState::Pick: return "Pick";
        case PlayerState::ChangingPositions: return "ChangingPositions";
        case PlayerState::Surrender: return "Surrender";
    }
    // Reached only for a value outside the cases above; the function must still return a valid
    // string.
    return "Cover";
}

}  // namespace

void AddLevelSummary(Json& summary) {
    if (const PlayerController* player = PlayerController::Instance.Get()) {
        summary["player_state"] = PlayerStateName(player->State());
        summary["position_index"] = player->currentPositionIndex;
        summary["shots"] = player->ShotsFired();
    }
    const GameManager* manager = GameManager::Instance.Get();
    if (manager) {
        summary["score"] = manager->levelSettings.Score;
        summary["remaining_bullets"] = manager->levelSettings.RemainingBullets;
        if (const Scene* scene = SceneManager::GetActiveScene()) {
            int living = 0;
            // Adds 1 for each enemy not dead: three active enemies with one dead give 2.
            for (const EnemyTarget* enemy : EnemyTarget::AllActive(*scene)) living += enemy->IsDead() ? 0 : 1;
            summary["enemies_left"] = living;
        }
    }
    // The level's HUD records the first end of the level; outside a level nothing has ended.
    const GameUiController* hud = manager ? manager->gameUiController() : nullptr;
    // The manager's own HUD is preferred; the singleton serves when there is no manager or it
    // holds no HUD.
    if (!hud) hud = GameUiController::Instance.Get();
    summary["outcome"] = GameUiController::OutcomeName(hud ? hud->outcome() : LevelOutcome::None);
    if (hud) {
        summary["stars"] = hud->stars();
        summary["gold_reward"] = hud->goldReward();
        summary["next_level_offered"] = hud->nextLevelOffered();
    }
    if (manager) summary["paused"] = manager->gameState == GameState::InMenu;
}

}  // namespace hm
