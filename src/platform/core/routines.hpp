// Routines: actions that run later on the game's one thread. Each belongs to a component
// and ends with it (when it is destroyed or its node deactivated), never running after.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/object.hpp"

namespace hm {

class Component;

using RoutineId = std::uint64_t;

class Routines {
public:
    // Runs `action` once after `seconds` of scaled time.
    static RoutineId After(Component& owner, float seconds, std::function<void()> action);
    // Runs `action` every `period` seconds of scaled time, the first time after one period.
    static RoutineId Every(Component& owner, float period, std::function<void()> action);
    // Runs `action` once after `seconds` of unscaled time.
    static RoutineId AfterUnscaled(Component& owner, float seconds, std::function<void()> action);
    // Runs `action` once at the end of this frame, after rendering.
    static RoutineId AtEndOfFrame(Component& owner, std::function<void()> action);
    static void Stop(RoutineId id);
    static void StopAll(const Component& owner);
    static bool IsRunning(RoutineId id);

    // The engine's side.
    static void RunDue();
    static void RunEndOfFrame();
    static void Clear();
    static std::size_t Count();
};

}  // namespace hm
