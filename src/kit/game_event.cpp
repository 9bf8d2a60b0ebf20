#include "kit/game_event.hpp"

#include <algorithm>
#include <string>

#include "kit/game_event_listener.hpp"
#include "platform/assets/asset_method_registry.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/core/log.hpp"

namespace hm {

HM_REGISTER_ASSET(GameEvent)
HM_REGISTER_ASSET_METHOD(GameEvent, Raise)

void GameEvent::Register(GameEventListener* listener) {
    if (listener) listeners.emplace_back(listener);
}

void GameEvent::UnRegister(GameEventListener* listener) {
    auto it = std::find_if(listeners.begin(), listeners.end(),
                           [listener](const Ref<GameEventListener>& l) { return l.Get() == listener; });
    if (it != listeners.end()) RemoveAt(static_cast<std::size_t>(it - listeners.begin()));
}

void GameEvent::RemoveAt(std::size_t index) {
    listeners.erase(listeners.begin() + static_cast<std::ptrdiff_t>(index));
    for (std::size_t& next : nextToRun_)
        if (index < next) --next;
}

void GameEvent::Raise() {
    const std::size_t depth = nextToRun_.size();
    if (loopCutOff_) return;
    if (depth >= kMaxNestedRaises) {
        Log::Warning("GameEvent " + assetPath() + ": raised from its own responses " + std::to_string(depth) +
                     " times over; the raises in progress stop");
        loopCutOff_ = true;
        return;
    }
    // A response may remove this very asset (the database cleared); nothing of it is read then.
    const Ref<GameEvent> self(this);
    nextToRun_.push_back(0);
    // The count is read again before every step: listeners added during the raise run too.
    while (nextToRun_[depth] < listeners.size()) {
        const std::size_t index = nextToRun_[depth]++;
        GameEventListener* listener = listeners[index].Get();
        if (!listener) {
            // Its scene went away without disabling it first; it leaves the list here.
            RemoveAt(index);
            continue;
        }
        if (listener->IsDestroyed()) continue;
        listener->Response();
        if (!self) return;
        if (loopCutOff_) break;
    }
    nextToRun_.pop_back();
    if (depth == 0) loopCutOff_ = false;
}

}  // namespace hm
