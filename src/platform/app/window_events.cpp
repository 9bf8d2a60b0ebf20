/*
 * Translates SDL events one at a time into at most one game input or one action for the shell;
 * events the game has no use for come back empty. The only state between calls is the caller's
 * pointerHeld, so the same variable must be passed for each event of a window.
 */
#include "platform/app/window_events.hpp"

#include <SDL.h>

namespace hm {
namespace {

std::optional<KeyCode> KeyFor(SDL_Keycode key, Uint16 modifiers) {
    // Tested before the switch, where a plain Q falls to the default and gives no key.
    if (key == SDLK_q && (modifiers & KMOD_CTRL)) return KeyCode::Quit;
    switch (key) {
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_AC_BACK: return KeyCode::Back;
        case SDLK_F11: return KeyCode::F11;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN: return KeyCode::Return;
        default: return std::nullopt;
    }
}

InputEvent Pointer(InputEventType type, float x, float y, const WindowSize& size) {
    InputEvent e;
    e.type = type;
    e.position = PointerToScreen(x, y, size);
    return e;
}

}  // namespace

Vector2 PointerToScreen(float windowX, float windowY, const WindowSize& size) {
    // Points and pixels differ on a high-density screen: a 540-point window with a 1080-pixel
    // drawable scales by 2. The max avoids dividing by a zero size.
    const float sx = static_cast<float>(size.drawableWidth) / static_cast<float>(std::max(size.windowWidth, 1));
    const float sy = static_cast<float>(size.drawableHeight) / static_cast<float>(std::max(size.windowHeight, 1));
    const PlayedArea area = PlayedAreaOf(size);
    // The vertical axis is flipped: at scale 2 and a height of 1920, y 200 becomes 1520 before the
    // area's offset is taken off. Nothing is clamped, so a point outside the played area can be
    // negative or beyond its size.
    return {windowX * sx - static_cast<float>(area.x),
            static_cast<float>(size.drawableHeight) - windowY * sy - static_cast<float>(area.y)};
}

PlayedArea PlayedAreaOf(const WindowSize& size) { return PlayedAreaOf(size.drawableWidth, size.drawableHeight); }

TranslatedEvent TranslateEvent(const SDL_Event& event, const WindowSize& size, bool& pointerHeld) {
    TranslatedEvent out;
    switch (event.type) {
        case SDL_QUIT:
            out.action = WindowAction::Quit;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                pointerHeld = true;
                out.input = Pointer(InputEventType::PointerDown, float(event.button.x), float(event.button.y), size);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            // A release without a press seen here is dropped, so each PointerUp follows a
            // PointerDown.
            if (event.button.button == SDL_BUTTON_LEFT && pointerHeld) {
                pointerHeld = false;
                out.input = Pointer(InputEventType::PointerUp, float(event.button.x), float(event.button.y), size);
            }
            break;
        case SDL_MOUSEMOTION:
            if (pointerHeld) out.input = Pointer(InputEventType::PointerMove, float(event.motion.x), float(event.motion.y), size);
            break;
        case SDL_KEYDOWN:
            // Auto-repeat of a held key is ignored, so one press gives one KeyDown.
            if (event.key.repeat) break;
            if (auto key = KeyFor(event.key.keysym.sym, event.key.keysym.mod)) {
                InputEvent e;
                e.type = InputEventType::KeyDown;
                e.key = *key;
                out.input = e;
            }
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_MINIMIZED)
                out.action = WindowAction::FocusLost;
            break;
        default:
            break;
    }
    return out;
}

}  // namespace hm
