// ShapeGeometry: one collider's shape in world space (a box, a sphere or a capsule, with the
// node's scale already applied), and the exact tests the scene queries are made of.
// Queries test these shapes directly rather than through Bullet's margins, so a hit point
// lies on the collider's true surface.
#pragma once

#include "platform/core/math.hpp"

namespace hm {

enum class ShapeKind : int { Box = 0, Sphere = 1, Capsule = 2 };

struct ShapeGeometry {
    ShapeKind kind = ShapeKind::Box;
    Vector3 center;               // world
    Quaternion rotation;          // world
    Vector3 halfExtents{0.5f, 0.5f, 0.5f};  // box
    float radius = 0.5f;          // sphere, capsule
    float halfSegment = 0;        // capsule: half the distance between its two cap centres
    int axis = 1;                 // capsule: the local axis (0 x, 1 y, 2 z) its segment runs along

    // The capsule's segment ends in world space.
    Vector3 SegmentA() const;
    Vector3 SegmentB() const;
    // The point of the solid shape nearest to `p` (p itself when inside).
    Vector3 ClosestPoint(Vector3 p) const;
    // Distance from `p` to the solid shape: 0 inside or on the surface.
    float DistanceTo(Vector3 p) const;
    bool Contains(Vector3 p) const { return DistanceTo(p) <= 0.0f; }
    // Half the smallest width: how far the shape may move in one step without a sweep.
    float SmallestHalfWidth() const;
    void Bounds(Vector3& min, Vector3& max) const;

    // The first point where a ray from `origin` along the unit `direction` enters the shape
    // within maxDistance. A ray starting inside or on the shape does not hit it.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, float& distance, Vector3& normal) const;
    // How far a sphere of `sphereRadius` moves from `origin` along the unit `direction` before
    // it touches the shape, within maxDistance. The caller rules out a sphere that already
    // overlaps the shape at its origin.
    bool SphereCast(Vector3 origin, float sphereRadius, Vector3 direction, float maxDistance, float& distance) const;
};

}  // namespace hm
