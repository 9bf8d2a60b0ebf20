/*
 * Sets up a level: on waking it fixes the frame pacing, registers itself as the shared instance
 * and looks up the managers around its node; at start it hands the level's bullet target height to
 * the player's shooting component. Later state changes go through SetGameState, which ties the
 * pause to the state.
 */
#include "level/game_manager.hpp"

#include "hud/game_ui_controller.hpp"
#include "level/time_manager.hpp"
#include "platform/app/application.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/core/node.hpp"
#include "platform/core/time.hpp"
#include "player/player_controller.hpp"
#include "player/player_shooting.hpp"
#include "player/positions_manager.hpp"

namespace hm {

HM_REGISTER_COMPONENT(GameManager)

void GameManager::Awake() {
    Application::SetVSyncCount(0);
    Application::SetTargetFrameRate(60);
    RegisterInstance(this);
    // The three lookups begin at this node, so a manager placed elsewhere in the scene is not
    // found.
    positionsManager_ = node().GetComponentInChildren<PositionsManager>();
    gameUiController_ = node().GetComponentInChildren<GameUiController>();
    timeManager = node().GetComponentInChildren<TimeManager>();
    gameState = GameState::InGame;
}

void GameManager::SetGameState(GameState state) {
    gameState = state;
    // InMenu stops time and InGame resumes it, so writing gameState directly would leave the pause
    // unchanged.
    Time::SetPaused(state == GameState::InMenu);
}

PositionsManager* GameManager::positionsManager() const { return positionsManager_.Get(); }

GameUiController* GameManager::gameUiController() const { return gameUiController_.Get(); }

void GameManager::Start() {
    PlayerController* player = PlayerController::Instance.Get();
    PlayerShooting* shooting = player ? player->Shooting() : nullptr;
    // A level without a player, or a player without a shooting component, skips the handover.
    if (!shooting) return;
    // An inactive record hands over 0, which switches off an offset left by the last level.
    shooting->SetTemporaryBulletTargetY(temporaryBulletYTarget.isActive ? temporaryBulletYTarget.targetY : 0.0f);
}

}  // namespace hm
