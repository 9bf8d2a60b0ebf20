#include "hud/game_ui_controller.hpp"

#include <string>

#include "input/floating_joystick.hpp"
#include "level/game_manager.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/text.hpp"
#include "player/player_controller.hpp"
#include "player/player_positions.hpp"
#include "profile/player_prefs_contoller.hpp"
#include "services/zorvik.hpp"

namespace hm {

HM_REGISTER_COMPONENT(GameUiController)

void GameUiController::Awake() { RegisterInstance(this); }

void GameUiController::Start() {
    InitBullets();
    floatingJoystick = scene().FindObjectOfType<FloatingJoystick>();
    UpdateEnemyCountValues();
}

void GameUiController::InitBullets() {
    ShowBulletCount();
    Node* icons = bulletCountSettings.IconsContainer.Get();
    if (!icons) return;
    if (Node* icon = icons->FindChild(PlayerPrefsContoller::GetSelectedCharacterName())) icon->SetActive(true);
}

void GameUiController::ShowBulletCount() {
    if (GameManager* manager = GameManager::Instance.Get()) bulletCount_ = manager->levelSettings.RemainingBullets;
    const Node* label = bulletCountSettings.Text.Get();
    if (ui::Text* text = label ? label->GetComponentInChildren<ui::Text>(true) : nullptr)
        text->text = std::to_string(bulletCount_);
}

void GameUiController::RefreshBulletCount() {
    if (!GameManager::Instance) return;
    ShowBulletCount();
    if (bulletCount_ != 0) return;

    if (FloatingJoystick* joystick = floatingJoystick.Get()) joystick->node().SetActive(false);
    Zorvik::ExecuteAfterTime(*this, 2.0f, [this] {
        PlayerController* player = PlayerController::Instance.Get();
        if (player && player->IsAllEnemiesEliminatedAndLevelFinish()) return;
        Zorvik::ExecuteAfterTime(*this, 1.0f, [this] { LoseUnlessFinished(); });
    });
}

void GameUiController::LoseUnlessFinished() {
    // The loss goes to the level manager's HUD, which is this one in every sound level.
    GameManager* manager = GameManager::Instance.Get();
    GameUiController* hud = manager ? manager->gameUiController() : nullptr;
    (hud ? hud : this)->PlayerLose();
}

void GameUiController::UpdateEnemyCountValues() {
    enemyCount_ = PlayerPositions::EnemiesLeft(scene());
    if (ui::Text* text = enemyCountSettings.text.Get()) text->text = std::to_string(enemyCount_);
}

void GameUiController::PlayerWin() { RecordOutcome(LevelOutcome::Won); }

void GameUiController::PlayerLose() { RecordOutcome(LevelOutcome::Lost); }

void GameUiController::RecordOutcome(LevelOutcome outcome) {
    if (outcome_ != LevelOutcome::None) return;
    outcome_ = outcome;
    Log::Info(std::string("Level ") + (outcome == LevelOutcome::Won ? "won" : "lost"));
}

const char* GameUiController::OutcomeName(LevelOutcome outcome) {
    switch (outcome) {
        case LevelOutcome::Won: return "won";
        case LevelOutcome::Lost: return "lost";
        case LevelOutcome::None: break;
    }
    return "none";
}

}  // namespace hm
