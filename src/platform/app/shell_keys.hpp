// The keys the game answers the same way in every scene, whether they come from a keyboard
// or an input script: Quit (Ctrl+Q) ends the run after this frame, F11 turns full screen on
// or off. The back key (Escape) is the game's own: scenes read it through Input.
#pragma once

#include <vector>

#include "platform/core/input.hpp"

namespace hm {

void ApplyShellKeys(const std::vector<InputEvent>& frameEvents);

}  // namespace hm
