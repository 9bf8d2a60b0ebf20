// CreateNodeOnEvent: a listener that, on each raise of its event, places a copy of a
// template node at a spawn point, then runs its response. With keepOnlyOneInstance the
// copy it made before is removed first, so at most one of its copies stands.
#pragma once

#include "kit/game_event_listener.hpp"
#include "kit/node_variables.hpp"

namespace hm {

class CreateNodeOnEvent : public GameEventListener {
    HM_COMPONENT(CreateNodeOnEvent)
public:
    Ref<NodeTemplateVariable> targetNode;
    Ref<Node> targetSpawn;
    bool keepOnlyOneInstance = false;
    // The last copy made (run-time).
    Ref<Node> previousInstance;

    void Fields(FieldVisitor& f) override {
        GameEventListener::Fields(f);
        f("targetNode", targetNode);
        f("targetSpawn", targetSpawn);
        f("keepOnlyOneInstance", keepOnlyOneInstance);
        f("previousInstance", previousInstance);
    }

    // Without a template or a spawn point it logs the fault and does nothing else.
    void Response() override;
};

}  // namespace hm
