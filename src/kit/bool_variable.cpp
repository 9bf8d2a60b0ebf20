/*
 * Copies and compares bools with a tolerance for absent variables, and registers the setters for
 * wiring by name.
 */
#include "kit/bool_variable.hpp"

#include "platform/assets/asset_method_registry.hpp"
#include "platform/assets/type_registry.hpp"

namespace hm {

HM_REGISTER_ASSET(BoolVariable)
HM_REGISTER_ASSET_METHOD_OF(BoolVariable, Set, void (BoolVariable::*)(bool))
HM_REGISTER_ASSET_METHOD(BoolVariable, Reverse)

void BoolVariable::Set(const BoolVariable* source) {
    if (source) value = source->value;
}

// An absent variable matches neither true nor false.
bool BoolVariable::Compare(const BoolVariable* other) const { return other && value == other->value; }

}  // namespace hm
