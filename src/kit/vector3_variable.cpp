/*
 * Registers the Vector3Variable asset type; its data lives in the header.
 */
#include "kit/vector3_variable.hpp"

#include "platform/assets/type_registry.hpp"

namespace hm {

HM_REGISTER_ASSET(Vector3Variable)

}  // namespace hm
