/*
 * Compares numbers on Raise and runs one of two lists. Against a fixed number the variable's kind
 * picks the arithmetic, floats directly and ints in whole numbers, while two variables both go
 * through NumberAsFloat.
 */
#include "kit/number_comparisons.hpp"

#include "platform/assets/method_registry.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/core/log.hpp"
#include "platform/core/node.hpp"

namespace hm {

HM_REGISTER_COMPONENT(NumberToNumberVariable_Comparison)
HM_REGISTER_COMPONENT(NumberVariableToNumberVariable_Comparison)
HM_REGISTER_METHOD(NumberToNumberVariable_Comparison, Raise)
HM_REGISTER_METHOD(NumberVariableToNumberVariable_Comparison, Raise)

void NumberToNumberVariable_Comparison::Raise() {
    if (!targetVariable) {
        Log::Info("No number variable assigned in a fixed number to numberVariable comparison! " + node().name());
        return;
    }
    bool lower = false;
    if (const auto* f = dynamic_cast<const FloatVariable*>(targetVariable.Get())) {
        lower = f->value < fixedNumber;
    } else if (const auto* i = dynamic_cast<const IntVariable*>(targetVariable.Get())) {
        // With fixedNumber 2.5 the limit becomes 2, so a value of 2 counts as higher.
        lower = i->value < RoundToEvenInt(fixedNumber);
    } else {
        // Any other kind of variable runs neither list and logs nothing.
        return;
    }
    if (lower) IfVariableIsLower.Invoke();
    else IfVariableIsHigher.Invoke();
}

void NumberVariableToNumberVariable_Comparison::Raise() {
    if (!value1 || !value2) {
        Log::Info("Number variable comparison doesn't have variables assigned! " + node().Path());
        return;
    }
    // Large ints can meet in the same float: 16777216 against 16777217 compares as equal and runs
    // the higher list.
    if (NumberAsFloat(value1.Get()) < NumberAsFloat(value2.Get())) IfValue1IsLower.Invoke();
    else IfValue1IsHigher.Invoke();
}

}  // namespace hm
