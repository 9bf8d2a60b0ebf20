// An axis-aligned rectangle: its lower-left corner (x, y) and its size. UI rectangles are
// in canvas units in their node's local plane; screen rectangles in pixels from the bottom left.
#pragma once

#include "platform/core/math.hpp"

namespace hm {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
    static constexpr Rect MinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // The point at (u, v) of the rectangle: (0, 0) its lower-left corner, (1, 1) its upper-right.
    constexpr Vector2 PointAt(Vector2 uv) const { return {x + width * uv.x, y + height * uv.y}; }
    // Half open, so two rectangles that touch never both contain a point on the seam.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace hm
