// LineRenderer: an ordered list of points drawn as a ribbon that faces the camera (the aim
// preview). Its points are also data: the shot flies through the preview's points.
#pragma once

#include <vector>

#include "platform/render/material.hpp"
#include "platform/render/renderer.hpp"

namespace hm {

class LineRenderer : public Renderer {
    HM_COMPONENT(LineRenderer)
public:
    float startWidth = 0.1f;  // world units, at the first point
    float endWidth = 0.1f;    // at the last point
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 1};
    bool useWorldSpace = true;  // false: the points are in the node's local space
    Ref<Material> material;     // optional; its colour tints the line
    float dashLength = 0;       // world units of each dash; 0 draws the line whole
    float gapLength = 0;        // world units between two dashes

    LineRenderer() { castShadows = false; }

    void Fields(FieldVisitor& f) override {
        f("positions", positions_);
        f("startWidth", startWidth);
        f("endWidth", endWidth);
        f("startColor", startColor);
        f("endColor", endColor);
        f("useWorldSpace", useWorldSpace);
        f("material", material);
        f("castShadows", castShadows);
        f("dashLength", dashLength);
        f("gapLength", gapLength);
    }

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Keeps the first points; new points start at the origin. A negative count is 0.
    void SetPositionCount(int count);
    // Out-of-range indices change nothing.
    void SetPosition(int index, Vector3 position);
    // The origin for an index out of range.
    Vector3 GetPosition(int index) const;
    const std::vector<Vector3>& GetPositions() const { return positions_; }
    // Copies the first positionCount points into `out` (resized to fit); returns the count.
    int GetPositions(std::vector<Vector3>& out) const;
    // Replaces every point; the count becomes the list's length.
    void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }

    // The width at a fraction 0..1 of the line's length, between startWidth and endWidth.
    float WidthAt(float t) const { return startWidth + (endWidth - startWidth) * t; }
    Color ColorAt(float t) const { return Color::Lerp(startColor, endColor, t); }
    // Every point in world space.
    std::vector<Vector3> WorldPositions() const;

private:
    std::vector<Vector3> positions_;
};

}  // namespace hm
