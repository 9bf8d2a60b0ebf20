// DynamicJoystick: like the floating joystick, but it also drags its base after the finger
// once the finger pulls further than the move threshold, and it does not look at the level
// state. No level uses it.
#pragma once

#include "input/joystick.hpp"

namespace hm {

class DynamicJoystick : public Joystick {
    HM_COMPONENT(DynamicJoystick)
public:
    float moveThreshold = 1;  // input length, in base radii, beyond which the base follows

    void Fields(FieldVisitor& f) override;
    void Start() override;
    void OnPointerDown(const ui::PointerEventData& eventData) override;
    void OnPointerUp(const ui::PointerEventData& eventData) override;

    float MoveThreshold() const { return moveThreshold; }
    void SetMoveThreshold(float value);

protected:
    void HandleInput(float magnitude, Vector2 normalised, Vector2 radius, const Camera* cam) override;
};

// Moves the base by (magnitude − threshold) × radius along the input when the input is
// longer than the threshold (shared with the variable joystick's dynamic mode).
void FollowFingerWithBase(RectTransform* base, float magnitude, Vector2 normalised, Vector2 radius, float threshold);

}  // namespace hm
