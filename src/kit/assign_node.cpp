/*
 * Removes itself even when no variable is set, so it publishes at most once.
 */
#include "kit/assign_node.hpp"

#include "platform/assets/type_registry.hpp"
#include "platform/core/scene.hpp"

namespace hm {

HM_REGISTER_COMPONENT(AssignNode)

void AssignNode::OnEnable() {
    if (nodeVariable) nodeVariable->Set(&node());
    scene().Destroy(this);
}

}  // namespace hm
