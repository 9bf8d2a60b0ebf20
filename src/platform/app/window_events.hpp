// Turns the window's events into the game's input: pointer positions from window points
// (top-left origin) into drawable pixels from the bottom-left, the way the game's screen
// counts them, and keys into the game's key codes.
#pragma once

#include <optional>

#include "platform/core/input.hpp"
#include "platform/core/screen.hpp"

union SDL_Event;

namespace hm {

struct WindowSize {
    int windowWidth = 1, windowHeight = 1;      // in window points (what mouse events use)
    int drawableWidth = 1, drawableHeight = 1;  // in pixels (what the renderer draws)
};

// A point of the window (points from its upper-left corner) on the game's screen: the played
// area of the drawable (PlayedAreaOf), in pixels from its lower-left corner.
Vector2 PointerToScreen(float windowX, float windowY, const WindowSize& size);
// The played area of a window of this size.
PlayedArea PlayedAreaOf(const WindowSize& size);

// What the shell itself does with an event, besides feeding the game.
// (F11 and Ctrl+Q reach the game as keys, as scripted ones do; see shell_keys.hpp.)
// FocusLost: the window lost the keyboard focus or was minimised.
enum class WindowAction { None, Quit, FocusLost };

struct TranslatedEvent {
    std::optional<InputEvent> input;
    WindowAction action = WindowAction::None;
};

// `pointerHeld` tracks the primary button, so moves are sent only while it is down (as a
// finger's are). Touch arrives as the mouse events that SDL makes from it.
TranslatedEvent TranslateEvent(const SDL_Event& event, const WindowSize& size, bool& pointerHeld);

}  // namespace hm
