/*
 * Registers the text asset with Clear and, of the two Set overloads, the one taking a string.
 */
#include "kit/string_variable.hpp"

#include "platform/assets/asset_method_registry.hpp"
#include "platform/assets/type_registry.hpp"

namespace hm {

HM_REGISTER_ASSET(StringVariable)
HM_REGISTER_ASSET_METHOD_OF(StringVariable, Set, void (StringVariable::*)(std::string))
HM_REGISTER_ASSET_METHOD(StringVariable, Clear)

}  // namespace hm
