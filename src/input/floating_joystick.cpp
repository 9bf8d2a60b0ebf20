/*
 * Puts a game-state check in front of Joystick's pointer handlers, so press, drag and release
 * reach them only while play runs. The base starts hidden, is placed before a press is passed on
 * and is hidden before the release callbacks run.
 */
#include "input/floating_joystick.hpp"

#include "level/game_manager.hpp"
#include "platform/assets/type_registry.hpp"

namespace hm {

HM_REGISTER_COMPONENT(FloatingJoystick)

void FloatingJoystick::Start() {
    Joystick::Start();
    SetBackgroundVisible(false);
}

bool FloatingJoystick::IsPlayRunning() {
    const GameManager* manager = GameManager::Instance.Get();
    // A scene without a GameManager counts as running; with one, every state but InGame blocks the
    // stick.
    return !manager || manager->gameState == GameState::InGame;
}

void FloatingJoystick::OnPointerDown(const ui::PointerEventData& eventData) {
    if (!IsPlayRunning()) return;
    // With the base centred under the finger, the drag at press time reads about (0, 0).
    ShowBackgroundAt(eventData.position);
    Joystick::OnPointerDown(eventData);
}

void FloatingJoystick::OnDrag(const ui::PointerEventData& eventData) {
    if (IsPlayRunning()) Joystick::OnDrag(eventData);
}

void FloatingJoystick::OnPointerUp(const ui::PointerEventData& eventData) {
    if (!IsPlayRunning()) return;
    SetBackgroundVisible(false);
    Joystick::OnPointerUp(eventData);
}

}  // namespace hm
