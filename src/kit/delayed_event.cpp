/*
 * Schedules a routine for each call; the target is checked when the wait ends, so it may be
 * cleared meanwhile.
 */
#include "kit/delayed_event.hpp"

#include "platform/assets/method_registry.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/core/routines.hpp"

namespace hm {

HM_REGISTER_COMPONENT(DelayedEvent)
HM_REGISTER_METHOD(DelayedEvent, Raise)

void DelayedEvent::Raise(float seconds) {
    Routines::After(*this, seconds, [this] {
        if (targetEvent) targetEvent->Raise();
    });
}

}  // namespace hm
