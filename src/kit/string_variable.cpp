#include "kit/string_variable.hpp"

#include "platform/assets/type_registry.hpp"

namespace hm {

HM_REGISTER_ASSET(StringVariable)

}  // namespace hm
