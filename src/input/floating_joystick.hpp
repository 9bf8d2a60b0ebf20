// FloatingJoystick: the joystick the levels use. Its base appears where the finger lands and
// hides on release, and every touch is ignored while the level is paused: a release that
// arrives during the pause leaves the base shown and the input as it was.
#pragma once

#include "input/joystick.hpp"

namespace hm {

class FloatingJoystick : public Joystick {
    HM_COMPONENT(FloatingJoystick)
public:
    void Start() override;
    void OnPointerDown(const ui::PointerEventData& eventData) override;
    void OnDrag(const ui::PointerEventData& eventData) override;
    void OnPointerUp(const ui::PointerEventData& eventData) override;

private:
    static bool IsPlayRunning();
};

}  // namespace hm
