// FixedJoystick: the base stays where it was laid out and is always shown.
#pragma once

#include "input/joystick.hpp"

namespace hm {

class FixedJoystick : public Joystick {
    HM_COMPONENT(FixedJoystick)
};

}  // namespace hm
