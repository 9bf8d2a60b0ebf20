// FloatingJoystick: the joystick the levels use. Its base appears where the finger lands
// and hides on release, and touches are ignored while the level is paused.
#pragma once

#include "input/joystick.hpp"

namespace hm {

class FloatingJoystick : public Joystick {
    HM_COMPONENT(FloatingJoystick)
};

}  // namespace hm
