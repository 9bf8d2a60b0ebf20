/*
 * Collects pushed events in a queue until BeginFrame moves them into the frame's list and works
 * out the primary pointer's position, held state and down or up edges. The polling methods read
 * that result, so a pushed event stays invisible to them until the next BeginFrame.
 */
#include "platform/core/input.hpp"

namespace hm {

void Input::Push(const InputEvent& event) { queue_.push_back(event); }

bool Input::GetMouseButtonDown(int button) { return button == 0 && pointerWentDown_; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && pointerWentUp_; }
bool Input::GetMouseButton(int button) { return button == 0 && pointerHeld_; }

bool Input::GetKeyDown(KeyCode key) {
    auto isBack = [](KeyCode k) { return k == KeyCode::Escape || k == KeyCode::Back; };
    for (const auto& e : frameEvents_)
        if (e.type == InputEventType::KeyDown && (e.key == key || (isBack(key) && isBack(e.key)))) return true;
    return false;
}

void Input::BeginFrame() {
    frameEvents_.swap(queue_);
    queue_.clear();
    // Edges last one frame, while the held state carries over; a press and release within one
    // frame leave both edges set.
    pointerWentDown_ = pointerWentUp_ = false;
    for (const auto& e : frameEvents_) {
        // Key events are skipped so that their unused position cannot move the pointer.
        if (e.pointerId != 0 || e.type == InputEventType::KeyDown) continue;
        pointerPosition_ = e.position;
        if (e.type == InputEventType::PointerDown) {
            pointerWentDown_ = true;
            pointerHeld_ = true;
        } else if (e.type == InputEventType::PointerUp) {
            pointerWentUp_ = true;
            pointerHeld_ = false;
        }
    }
}

void Input::Reset() {
    queue_.clear();
    frameEvents_.clear();
    pointerPosition_ = {};
    pointerHeld_ = pointerWentDown_ = pointerWentUp_ = false;
}

}  // namespace hm
