// VariableJoystick: switches at run time between the fixed, floating and dynamic behaviours.
// In fixed mode the base sits at its laid-out place and shows; in the other two it appears
// under the finger and hides on release, and in dynamic mode it follows a finger pulled past
// the move threshold. No level uses it.
#pragma once

#include "input/joystick.hpp"

namespace hm {

class VariableJoystick : public Joystick {
    HM_COMPONENT(VariableJoystick)
public:
    float moveThreshold = 1;  // input length, in base radii, beyond which a dynamic base follows
    JoystickType joystickType = JoystickType::Fixed;

    void Fields(FieldVisitor& f) override;
    void Start() override;
    void OnPointerDown(const ui::PointerEventData& eventData) override;
    void OnPointerUp(const ui::PointerEventData& eventData) override;

    float MoveThreshold() const { return moveThreshold; }
    void SetMoveThreshold(float value);
    void SetMode(JoystickType type);

protected:
    void HandleInput(float magnitude, Vector2 normalised, Vector2 radius, const Camera* cam) override;

private:
    Vector2 fixedPosition_;  // the base's laid-out place, taken at start
};

}  // namespace hm
