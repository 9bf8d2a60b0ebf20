// The UI's side of drawing canvases: each drawn graphic describes itself as a plain item, in
// the UI's own draw order (the one its raycasts read backwards), grouped per sorting canvas.
// The renderer asks for them through the source the start-up hands it (SetCanvasDrawSource),
// so it never asks a widget its type.
#pragma once

#include <vector>

#include "platform/render/canvas_draw_items.hpp"

namespace hm {

std::vector<CanvasDrawGroup> CollectCanvases(const std::vector<Scene*>& scenes);

}  // namespace hm
