/*
 * Registers the sprite asset and its Set; the cast picks the overload taking a string.
 */
#include "kit/sprite_variable.hpp"

#include "platform/assets/asset_method_registry.hpp"
#include "platform/assets/type_registry.hpp"

namespace hm {

HM_REGISTER_ASSET(SpriteVariable)
HM_REGISTER_ASSET_METHOD_OF(SpriteVariable, Set, void (SpriteVariable::*)(std::string))

}  // namespace hm
