// GameEventListener: a component that runs its designer-wired `response` whenever its
// `gameEvent` is raised, for as long as it is enabled. The kit's UI updaters and
// CreateNodeOnEvent are listeners that do more on a response.
#pragma once

#include "kit/game_event.hpp"
#include "platform/assets/action_list.hpp"
#include "platform/core/component.hpp"

namespace hm {

class GameEventListener : public Component {
    HM_COMPONENT(GameEventListener)
public:
    Ref<GameEvent> gameEvent;
    ActionList response;

    void Fields(FieldVisitor& f) override {
        f("gameEvent", gameEvent);
        f("response", response);
    }

    void OnEnable() override { EnableLogic(); }
    void OnDisable() override { DisableLogic(); }

    // Registers with `gameEvent`, when one is set.
    virtual void EnableLogic();
    // Unregisters from `gameEvent`, when one is set.
    virtual void DisableLogic();
    // Runs `response`.
    virtual void Response();
};

}  // namespace hm
