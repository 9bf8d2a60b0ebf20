/*
 * Holds the points of a line behind bounds-checked access and hands them out either as stored or
 * converted to world space.
 */
#include "platform/render/line_renderer.hpp"

#include "platform/assets/type_registry.hpp"
#include "platform/core/node.hpp"

namespace hm {

HM_REGISTER_COMPONENT(LineRenderer)

void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<std::size_t>(count < 0 ? 0 : count)); }

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) return;
    positions_[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    // An origin result can also be a real point, so compare the index with positionCount() to tell
    // them apart.
    if (index < 0 || index >= positionCount()) return {};
    return positions_[static_cast<std::size_t>(index)];
}

int LineRenderer::GetPositions(std::vector<Vector3>& out) const {
    out = positions_;
    return positionCount();
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    // World-space points are returned untouched; moving the node shifts the line only when
    // useWorldSpace is false.
    if (useWorldSpace) return positions_;
    std::vector<Vector3> world;
    world.reserve(positions_.size());
    for (Vector3 p : positions_) world.push_back(node().TransformPoint(p));
    return world;
}

}  // namespace hm
