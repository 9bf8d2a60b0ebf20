// A player's finger on the game's screen in a test: a tap at the centre of a node as the input
// scripts aim it (a UI rectangle's centre, or where the camera sees a 3D node), or the back key,
// queued for the next engine frame.
#pragma once

#include <optional>
#include <string>

#include "platform/app/input_script.hpp"
#include "platform/core/input.hpp"

namespace hm::testing {

// False when the node is not on screen.
inline bool QueueTap(const std::string& path) {
    const std::optional<Vector2> point = InputScript::ScreenPointOfNode(path);
    if (!point) return false;
    for (InputEventType type : {InputEventType::PointerDown, InputEventType::PointerUp}) {
        InputEvent e;
        e.type = type;
        e.position = *point;
        Input::Push(e);
    }
    return true;
}

inline void QueueBackKey() {
    InputEvent e;
    e.type = InputEventType::KeyDown;
    e.key = KeyCode::Escape;
    Input::Push(e);
}

}  // namespace hm::testing
