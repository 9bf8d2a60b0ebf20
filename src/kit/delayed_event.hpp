// DelayedEvent: raises its event a while after being asked, in scaled game time (slow motion
// stretches the wait). A wait still running ends with the component, without raising.
#pragma once

#include "kit/game_event.hpp"
#include "platform/core/component.hpp"

namespace hm {

class DelayedEvent : public Component {
    HM_COMPONENT(DelayedEvent)
public:
    Ref<GameEvent> targetEvent;

    void Fields(FieldVisitor& f) override { f("targetEvent", targetEvent); }

    // `targetEvent` (as it is then) is raised after `seconds`.
    void Raise(float seconds);
};

}  // namespace hm
