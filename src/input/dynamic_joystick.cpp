/*
 * Places the joystick base under the finger on a press, hides it on release and drags it along
 * once the finger pulls past the threshold. The input itself is worked out by Joystick, whose drag
 * handling calls back into HandleInput here.
 */
#include "input/dynamic_joystick.hpp"

#include <cmath>

#include "platform/assets/type_registry.hpp"

namespace hm {

HM_REGISTER_COMPONENT(DynamicJoystick)

void FollowFingerWithBase(RectTransform* base, float magnitude, Vector2 normalised, Vector2 radius, float threshold) {
    if (!base || magnitude <= threshold) return;
    const float excess = magnitude - threshold;
    // With a threshold of 1, an input of length 1.5 straight right and a radius of 64, the base
    // moves 0.5 × 64 = 32 units right.
    const Vector2 shift{normalised.x * excess * radius.x, normalised.y * excess * radius.y};
    base->SetAnchoredPosition(base->anchoredPosition() + shift);
}

void DynamicJoystick::Fields(FieldVisitor& f) {
    Joystick::Fields(f);
    f("moveThreshold", moveThreshold);
}

void DynamicJoystick::SetMoveThreshold(float value) { moveThreshold = std::fabs(value); }

void DynamicJoystick::Start() {
    SetMoveThreshold(moveThreshold);
    Joystick::Start();
    SetBackgroundVisible(false);
}

void DynamicJoystick::OnPointerDown(const ui::PointerEventData& eventData) {
    // The base moves first, because the press that follows measures the finger from the base's
    // centre.
    ShowBackgroundAt(eventData.position);
    Joystick::OnPointerDown(eventData);
}

void DynamicJoystick::OnPointerUp(const ui::PointerEventData& eventData) {
    SetBackgroundVisible(false);
    Joystick::OnPointerUp(eventData);
}

void DynamicJoystick::HandleInput(float magnitude, Vector2 normalised, Vector2 radius, const Camera* cam) {
    FollowFingerWithBase(background.Get(), magnitude, normalised, radius, moveThreshold);
    Joystick::HandleInput(magnitude, normalised, radius, cam);
}

}  // namespace hm
