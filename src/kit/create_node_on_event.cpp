/*
 * Extends the listener's response with a copying step. The wired list runs last, so its actions
 * already find the new copy in previousInstance.
 */
#include "kit/create_node_on_event.hpp"

#include "platform/assets/instantiate.hpp"
#include "platform/assets/method_registry.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"

namespace hm {

HM_REGISTER_COMPONENT(CreateNodeOnEvent)
HM_REGISTER_METHOD(CreateNodeOnEvent, Response)

void CreateNodeOnEvent::Response() {
    const Node* original = targetNode ? targetNode->value.Get() : nullptr;
    Node* spawn = targetSpawn.Get();
    if (!original || !spawn) {
        Log::Info("Node template or spawn point not assigned on Create Node On Event " + node().name());
        return;
    }
    // A copy that is already gone reads as absent and is skipped; with the flag off, older copies
    // stay and only the newest is remembered.
    if (keepOnlyOneInstance && previousInstance) scene().Destroy(previousInstance.Get());
    previousInstance = Instantiate(*original, scene(), spawn->position(), spawn->rotation());
    response.Invoke();
}

}  // namespace hm
