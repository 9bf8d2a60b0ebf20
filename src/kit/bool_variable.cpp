#include "kit/bool_variable.hpp"

#include "platform/assets/type_registry.hpp"

namespace hm {

HM_REGISTER_ASSET(BoolVariable)

void BoolVariable::Set(const BoolVariable* source) {
    if (source) value = source->value;
}

bool BoolVariable::Compare(const BoolVariable* other) const { return other && value == other->value; }

}  // namespace hm
