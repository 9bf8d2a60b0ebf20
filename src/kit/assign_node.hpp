// AssignNode: when enabled, publishes its own node in a NodeVariable, so other scenes'
// wiring can reach it, and then removes itself (the node stays).
#pragma once

#include "kit/node_variables.hpp"
#include "platform/core/component.hpp"

namespace hm {

class AssignNode : public Component {
    HM_COMPONENT(AssignNode)
public:
    Ref<NodeVariable> nodeVariable;

    void Fields(FieldVisitor& f) override { f("nodeVariable", nodeVariable); }

    void OnEnable() override;
};

}  // namespace hm
