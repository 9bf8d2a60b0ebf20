/*
 * Handles presses in the order they came, for scripted and real keys alike; two F11 presses in one
 * frame cancel out.
 */
#include "platform/app/shell_keys.hpp"

#include "platform/app/application.hpp"
#include "platform/core/screen.hpp"

namespace hm {

void ApplyShellKeys(const std::vector<InputEvent>& frameEvents) {
    for (const InputEvent& e : frameEvents) {
        if (e.type != InputEventType::KeyDown) continue;
        if (e.key == KeyCode::Quit) Application::Quit();
        if (e.key == KeyCode::F11) Screen::SetFullScreen(!Screen::fullScreen());
    }
}

}  // namespace hm
