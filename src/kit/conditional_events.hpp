// The conditional executors: on Raise each runs IfTrue or IfFalse, by a BoolVariable's value
// or by whether a node is active in the scene. A missing input is a wiring fault: it is
// logged, naming the component's node, and neither list runs.
#pragma once

#include "kit/bool_variable.hpp"
#include "kit/event_execution_on_component.hpp"
#include "platform/assets/action_list.hpp"

namespace hm {

class ConditionalEvent_BoolVariable : public EventExecutionOnComponent {
    HM_COMPONENT(ConditionalEvent_BoolVariable)
public:
    Ref<BoolVariable> targetBool;
    ActionList IfTrue;
    ActionList IfFalse;

    void Fields(FieldVisitor& f) override {
        EventExecutionOnComponent::Fields(f);
        f("targetBool", targetBool);
        f("IfTrue", IfTrue);
        f("IfFalse", IfFalse);
    }
    void Raise() override;
};

class ConditionalEvent_NodeState : public EventExecutionOnComponent {
    HM_COMPONENT(ConditionalEvent_NodeState)
public:
    Ref<Node> targetNode;
    ActionList IfTrue;
    ActionList IfFalse;

    void Fields(FieldVisitor& f) override {
        EventExecutionOnComponent::Fields(f);
        f("targetNode", targetNode);
        f("IfTrue", IfTrue);
        f("IfFalse", IfFalse);
    }
    // IfTrue when the node and all its ancestors are switched on.
    void Raise() override;
};

}  // namespace hm
