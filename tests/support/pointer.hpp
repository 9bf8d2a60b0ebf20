// The pointer of a test: one press, drag or release pushed as the window sends it, then one
// engine frame, so the event reaches the UI exactly as a finger's would.
#pragma once

#include "platform/app/engine.hpp"
#include "platform/core/input.hpp"

namespace hm::testing {

inline void PointerFrame(Engine& engine, InputEventType type, float x, float y, int pointerId = 0) {
    InputEvent event;
    event.type = type;
    event.position = {x, y};
    event.pointerId = pointerId;
    Input::Push(event);
    engine.Frame(1.0f / 60);
}

}  // namespace hm::testing
