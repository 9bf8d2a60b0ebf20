/*
 * Registers a joystick variant that runs on Joystick's behaviour unchanged.
 */
#include "input/fixed_joystick.hpp"

#include "platform/assets/type_registry.hpp"

namespace hm {

HM_REGISTER_COMPONENT(FixedJoystick)

}  // namespace hm
