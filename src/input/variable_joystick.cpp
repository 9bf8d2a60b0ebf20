/*
 * Adds base placement and visibility on top of the shared Joystick handling, according to the
 * mode. Start records the laid-out place and applies the mode; from then on each pointer event
 * adjusts the base first and passes to Joystick afterwards.
 */
#include "input/variable_joystick.hpp"

#include <cmath>

#include "input/dynamic_joystick.hpp"
#include "platform/assets/type_registry.hpp"

namespace hm {

HM_REGISTER_COMPONENT(VariableJoystick)

void VariableJoystick::Fields(FieldVisitor& f) {
    Joystick::Fields(f);
    f("moveThreshold", moveThreshold);
    f("joystickType", joystickType);
}

// The sign is dropped, so -2 becomes 2; Start sends the loaded field through here for the same
// reason.
void VariableJoystick::SetMoveThreshold(float value) { moveThreshold = std::fabs(value); }

void VariableJoystick::Start() {
    SetMoveThreshold(moveThreshold);
    Joystick::Start();
    // Must be read before SetMode, which in fixed mode writes this place back to the base.
    if (const RectTransform* base = background.Get()) fixedPosition_ = base->anchoredPosition();
    SetMode(joystickType);
}

void VariableJoystick::SetMode(JoystickType type) {
    joystickType = type;
    if (type == JoystickType::Fixed) {
        // Brings the base back from wherever a touch in another mode left it.
        if (RectTransform* base = background.Get()) base->SetAnchoredPosition(fixedPosition_);
        SetBackgroundVisible(true);
    } else {
        SetBackgroundVisible(false);
    }
}

void VariableJoystick::OnPointerDown(const ui::PointerEventData& eventData) {
    if (joystickType != JoystickType::Fixed) ShowBackgroundAt(eventData.position);
    Joystick::OnPointerDown(eventData);
}

void VariableJoystick::OnPointerUp(const ui::PointerEventData& eventData) {
    if (joystickType != JoystickType::Fixed) SetBackgroundVisible(false);
    Joystick::OnPointerUp(eventData);
}

void VariableJoystick::HandleInput(float magnitude, Vector2 normalised, Vector2 radius, const Camera* cam) {
    if (joystickType == JoystickType::Dynamic)
        FollowFingerWithBase(background.Get(), magnitude, normalised, radius, moveThreshold);
    Joystick::HandleInput(magnitude, normalised, radius, cam);
}

}  // namespace hm
