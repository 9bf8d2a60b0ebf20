#include "level/time_manager.hpp"

#include "platform/assets/type_registry.hpp"

namespace hm {

HM_REGISTER_COMPONENT(TimeManager)

}  // namespace hm
