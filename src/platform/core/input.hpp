// Input: a queue of pointer and key events, fed by the window shell or an input script,
// and the primary pointer's state for code that polls it.
#pragma once

#include <vector>

#include "platform/core/math.hpp"

namespace hm {

enum class InputEventType { PointerDown, PointerMove, PointerUp, KeyDown };
// Quit is Ctrl+Q on a keyboard; F11 asks for full screen on or off.
enum class KeyCode { None, Escape, Back, F11, Space, Return, Quit };

struct InputEvent {
    InputEventType type = InputEventType::PointerDown;
    Vector2 position;   // screen pixels, origin at the bottom left, y up
    int pointerId = 0;  // 0 is the primary pointer
    KeyCode key = KeyCode::None;
};

class Input {
public:
    // Queues an event for the next frame.
    static void Push(const InputEvent& event);
    // This frame's events, in arrival order.
    static const std::vector<InputEvent>& FrameEvents() { return frameEvents_; }

    static bool GetMouseButtonDown(int button = 0);
    static bool GetMouseButtonUp(int button = 0);
    static bool GetMouseButton(int button = 0);
    static Vector2 mousePosition() { return pointerPosition_; }
    // True in the frame the key went down; the back key and Escape are one key.
    static bool GetKeyDown(KeyCode key);

    // The engine's side: moves the queue into this frame's events and updates the state.
    static void BeginFrame();
    static void Reset();

private:
    static inline std::vector<InputEvent> queue_;
    static inline std::vector<InputEvent> frameEvents_;
    static inline Vector2 pointerPosition_;
    static inline bool pointerHeld_ = false;
    static inline bool pointerWentDown_ = false;
    static inline bool pointerWentUp_ = false;
};

}  // namespace hm
