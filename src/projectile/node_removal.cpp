/*
 * Destroys a node after a delay, holding it through a Ref so that one gone before the time is up
 * is skipped.
 */
#include "projectile/node_removal.hpp"

#include "platform/core/node.hpp"
#include "platform/core/scene.hpp"
#include "services/zorvik.hpp"

namespace hm {
namespace {

void RemoveNow(Node& node) {
    if (Scene* scene = node.scene()) scene->Destroy(&node);
}

}  // namespace

void RemoveNodeAfter(Component& owner, Node& node, float seconds) {
    Ref<Node> target(&node);
    Zorvik::ExecuteAfterTime(owner, seconds, [target] {
        if (target) RemoveNow(*target);
    });
}

void RemoveNodeAfter(Node& node, float seconds) {
    for (auto& component : node.components()) {
        // A destroyed component is passed over as owner; if no live one is left, the node goes
        // without waiting.
        if (component->IsDestroyed()) continue;
        RemoveNodeAfter(*component, node, seconds);
        return;
    }
    RemoveNow(node);
}

}  // namespace hm
