/*
 * Ties a component's enabled time to its entry in an event's list. Enabling and disabling must
 * pair up, since each Register adds an entry and UnRegister removes one.
 */
#include "kit/game_event_listener.hpp"

#include "platform/assets/method_registry.hpp"
#include "platform/assets/type_registry.hpp"

namespace hm {

HM_REGISTER_COMPONENT(GameEventListener)
HM_REGISTER_METHOD(GameEventListener, Response)

void GameEventListener::EnableLogic() {
    if (gameEvent) gameEvent->Register(this);
}

void GameEventListener::DisableLogic() {
    // This leaves the event set now, so gameEvent must stay the same while the listener is
    // enabled.
    if (gameEvent) gameEvent->UnRegister(this);
}

void GameEventListener::Response() { response.Invoke(); }

}  // namespace hm
