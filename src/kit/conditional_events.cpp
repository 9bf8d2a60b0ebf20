/*
 * Turns a condition, read afresh at each Raise, into one of two action lists. Both executors check
 * their input before reading it, so a missing one is never taken for false. The base class can
 * also call Raise on enabling and disabling.
 */
#include "kit/conditional_events.hpp"

#include "platform/assets/method_registry.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/core/log.hpp"

namespace hm {

HM_REGISTER_COMPONENT(ConditionalEvent_BoolVariable)
HM_REGISTER_COMPONENT(ConditionalEvent_NodeState)
HM_REGISTER_METHOD(ConditionalEvent_BoolVariable, Raise)
HM_REGISTER_METHOD(ConditionalEvent_NodeState, Raise)

void ConditionalEvent_BoolVariable::Raise() {
    if (!targetBool) {
        Log::Info("Bool Variable not assigned on Conditional Event " + node().name());
        return;
    }
    if (targetBool->value) IfTrue.Invoke();
    else IfFalse.Invoke();
}

void ConditionalEvent_NodeState::Raise() {
    if (!targetNode) {
        Log::Info("Node not assigned on Conditional Event " + node().name());
        return;
    }
    if (targetNode->activeInHierarchy()) IfTrue.Invoke();
    else IfFalse.Invoke();
}

}  // namespace hm
