// GameEvent: a shared settings asset that listeners subscribe to; raising it runs every
// listener's response in the order they registered. The list lives for the run, across
// scenes: listeners leave it when their component is disabled or removed.
//
// A listener may register, unregister itself or another, or raise the event again from
// inside its response. Every listener that was registered when a raise began and is still
// registered when its turn comes runs once in that raise, even when one before it left the
// list; one registered during the raise runs at the end of it.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/assets/asset.hpp"

namespace hm {

class GameEventListener;

class GameEvent : public Asset {
    HM_ASSET(GameEvent)
public:
    // Raises nested deeper than this (responses that raise their own event, wired in a loop)
    // end every raise in progress, instead of exhausting the stack or running for ever.
    static constexpr std::size_t kMaxNestedRaises = 64;

    // In order of registration; the same listener may stand twice. Run-time only: a file
    // cannot name listeners, they register when their components are enabled.
    std::vector<Ref<GameEventListener>> listeners;

    void Register(GameEventListener* listener);
    // Removes the listener's first occurrence.
    void UnRegister(GameEventListener* listener);
    void Raise();

private:
    void RemoveAt(std::size_t index);

    // For each raise in progress (a response may raise again), the index of the next
    // listener to run; removals before it move it back so that no listener is skipped.
    std::vector<std::size_t> nextToRun_;
    bool loopCutOff_ = false;
};

}  // namespace hm
