// The number executors: on Raise each compares a number variable with a fixed number or with
// another variable and runs the "lower" or the "higher" list. Equal numbers count as higher.
// A missing variable is a wiring fault: it is logged and neither list runs.
#pragma once

#include "kit/event_execution_on_component.hpp"
#include "kit/number_variables.hpp"
#include "platform/assets/action_list.hpp"

namespace hm {

class NumberToNumberVariable_Comparison : public EventExecutionOnComponent {
    HM_COMPONENT(NumberToNumberVariable_Comparison)
public:
    float fixedNumber = 0;
    Ref<NumberVariable> targetVariable;
    ActionList IfVariableIsLower;
    ActionList IfVariableIsHigher;

    void Fields(FieldVisitor& f) override {
        EventExecutionOnComponent::Fields(f);
        f("fixedNumber", fixedNumber);
        f("targetVariable", targetVariable);
        f("IfVariableIsLower", IfVariableIsLower);
        f("IfVariableIsHigher", IfVariableIsHigher);
    }
    // An IntVariable is compared with fixedNumber rounded to the nearest integer, halves to even.
    void Raise() override;
};

class NumberVariableToNumberVariable_Comparison : public EventExecutionOnComponent {
    HM_COMPONENT(NumberVariableToNumberVariable_Comparison)
public:
    Ref<NumberVariable> value1;
    Ref<NumberVariable> value2;
    ActionList IfValue1IsLower;
    ActionList IfValue1IsHigher;

    void Fields(FieldVisitor& f) override {
        EventExecutionOnComponent::Fields(f);
        f("value1", value1);
        f("value2", value2);
        f("IfValue1IsLower", IfValue1IsLower);
        f("IfValue1IsHigher", IfValue1IsHigher);
    }
    // Both values are taken as floats.
    void Raise() override;
};

}  // namespace hm
