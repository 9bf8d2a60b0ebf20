/*
 * Turns the graphics of the given scenes into draw groups, world-space ones first and screen-space
 * ones after them by sorting order. A group is a run of neighbouring graphics with one sorting
 * canvas, so a canvas interrupted by another can own several groups.
 */
#include "platform/ui/canvas_draw.hpp"

#include <algorithm>

#include "platform/ui/canvas.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/graphic.hpp"

namespace hm {

std::vector<CanvasDrawGroup> CollectCanvases(const std::vector<Scene*>& scenes) {
    std::vector<CanvasDrawGroup> world, screen;
    for (const Scene* scene : scenes) {
        for (const ui::Graphic* graphic : ui::GraphicsInDrawOrder(*scene)) {
            const Canvas* canvas = graphic->canvas() ? &graphic->canvas()->sortingCanvas() : nullptr;
            if (!canvas) continue;
            CanvasDrawItem item;
            if (!graphic->Describe(item)) continue;
            auto& groups = canvas->IsScreenSpace() ? screen : world;
            if (groups.empty() || groups.back().canvas != canvas) {
                const bool seenThroughCamera = canvas->EffectiveRenderMode() == RenderMode::ScreenSpaceCamera;
                // The camera comes from the root because the mode does too; a nested canvas's own
                // camera is not used.
                groups.push_back({canvas, canvas->IsScreenSpace(), canvas->sortingOrder,
                                  seenThroughCamera ? canvas->rootCanvas().worldCamera.Get() : nullptr, {}});
            }
            groups.back().items.push_back(std::move(item));
        }
    }
    // Graphics arrive sorted within each scene only, so orders are merged across scenes here;
    // stability keeps scene and tree order among equals.
    std::stable_sort(screen.begin(), screen.end(), [](const CanvasDrawGroup& a, const CanvasDrawGroup& b) {
        return a.sortingOrder < b.sortingOrder;
    });
    world.insert(world.end(), std::make_move_iterator(screen.begin()), std::make_move_iterator(screen.end()));
    return world;
}

}  // namespace hm
