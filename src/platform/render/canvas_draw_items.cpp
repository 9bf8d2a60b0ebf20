/*
 * Holds one source function and forwards each collection to it; registering again replaces it, and
 * registering null makes collections come back empty.
 */
#include "platform/render/canvas_draw_items.hpp"

namespace hm {
namespace {

CanvasDrawSource& Source() {
    static CanvasDrawSource source = nullptr;
    return source;
}

}  // namespace

bool SetCanvasDrawSource(CanvasDrawSource source) {
    Source() = source;
    return true;
}

std::vector<CanvasDrawGroup> CollectCanvasDrawGroups(const std::vector<Scene*>& scenes) {
    return Source() ? Source()(scenes) : std::vector<CanvasDrawGroup>{};
}

}  // namespace hm
