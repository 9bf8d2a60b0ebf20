/*
 * Works out where points, rays and moving spheres meet a box, a sphere or a capsule, using the
 * shape's own fields and keeping no state between calls. Box tests first turn their input into the
 * box's frame, where its faces line up with the axes; spheres and capsules stay in world space as
 * a point or segment with a radius. A sphere cast becomes a ray against the shape grown by the
 * cast radius. Directions must have unit length, because the ray parameter is handed back as a
 * distance. Raycast and SphereCast write their outputs only on a hit.
 */
#include "platform/physics/shape_geometry.hpp"

#include <cmath>
#include <limits>

namespace hm {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

Vector3 Unit(int axis) { return axis == 0 ? Vector3::right() : (axis == 1 ? Vector3::up() : Vector3::forward()); }

float Component(Vector3 v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

// Projects p onto the line and clamps to the ends: for a = (0,0,0), b = (4,0,0) and p = (1,3,0), t
// = 4 / 16 = 0.25, which gives (1,0,0).
Vector3 ClosestOnSegment(Vector3 p, Vector3 a, Vector3 b) {
    Vector3 ab = b - a;
    float lengthSq = ab.sqrMagnitude();
    // A segment this short counts as a point, which avoids dividing by nearly zero.
    if (lengthSq < 1e-12f) return a;
    float t = std::clamp(Vector3::Dot(p - a, ab) / lengthSq, 0.0f, 1.0f);
    return a + ab * t;
}

// Where a ray from outside enters a sphere; false when it misses or starts inside.
bool RaySphere(Vector3 o, Vector3 d, Vector3 c, float r, float maxT, float& t) {
    Vector3 oc = o - c;
    float b = Vector3::Dot(oc, d);
    float cc = oc.sqrMagnitude() - r * r;
    // cc is negative inside the sphere and zero on it, and a positive b means the ray heads away
    // from the centre.
    if (cc <= 0.0f || b > 0.0f) return false;
    float disc = b * b - cc;
    if (disc < 0.0f) return false;
    // The smaller root is the entry. From 5 units off a unit sphere's centre, aimed straight at
    // it, b = -5, cc = 24 and disc = 1, so hit = 5 - 1 = 4.
    float hit = -b - std::sqrt(disc);
    if (hit < 0.0f) hit = 0.0f;
    if (hit > maxT) return false;
    t = hit;
    return true;
}

// Where a ray from outside enters a capsule (segment a-b, radius r).
bool RayCapsule(Vector3 o, Vector3 d, Vector3 a, Vector3 b, float r, float maxT, float& t) {
    Vector3 ab = b - a;
    float length = ab.magnitude();
    if ((o - ClosestOnSegment(o, a, b)).sqrMagnitude() <= r * r) return false;
    float best = kInf;
    float candidate = 0;
    if (length > 1e-6f) {
        Vector3 u = ab / length;
        Vector3 oa = o - a;
        // Dropping the parts along the segment leaves a flat problem: a ray against a circle of
        // radius r, the cross-section of an endless cylinder.
        Vector3 oaPerp = oa - u * Vector3::Dot(oa, u);
        Vector3 dPerp = d - u * Vector3::Dot(d, u);
        float A = dPerp.sqrMagnitude();
        // A ray parallel to the segment never crosses the cylinder's side, so only the end spheres
        // can be hit.
        if (A > 1e-12f) {
            float B = Vector3::Dot(oaPerp, dPerp);
            float C = oaPerp.sqrMagnitude() - r * r;
            float disc = B * B - A * C;
            if (disc >= 0.0f) {
                float tc = (-B - std::sqrt(disc)) / A;
                float y = Vector3::Dot(oa, u) + tc * Vector3::Dot(d, u);
                // y is how far along the segment the cylinder is met. Beyond either end that
                // surface is not part of the capsule, and the end spheres decide instead.
                if (tc >= 0.0f && y >= 0.0f && y <= length && tc <= maxT) best = tc;
            }
        }
    }
    if (RaySphere(o, d, a, r, maxT, candidate)) best = std::min(best, candidate);
    if (length > 1e-6f && RaySphere(o, d, b, r, maxT, candidate)) best = std::min(best, candidate);
    if (best == kInf) return false;
    t = best;
    return true;
}

// The interval of a ray inside an axis-aligned box of half extents h centred at the origin.
// `enterAxis` is the axis of the face it enters through (-1 when it starts inside).
bool RayBoxInterval(Vector3 o, Vector3 d, Vector3 h, float& tEnter, float& tExit, int& enterAxis) {
    tEnter = -kInf;
    tExit = kInf;
    enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        float oi = Component(o, i), di = Component(d, i), hi = Component(h, i);
        // The ray runs parallel to this pair of faces: outside them it can never get in, between
        // them they set no limit. Skipping the axis also avoids dividing by nearly zero.
        if (std::fabs(di) < 1e-12f) {
            if (oi < -hi || oi > hi) return false;
            continue;
        }
        float inv = 1.0f / di;
        float t1 = (-hi - oi) * inv, t2 = (hi - oi) * inv;
        if (t1 > t2) std::swap(t1, t2);
        // The ray is inside only once it has passed the near face on each axis, so the latest
        // entry wins. With half extents 1, from (-3, 0.5, 0) along +x, it enters at 2 and leaves
        // at 4, on axis 0.
        if (t1 > tEnter) {
            tEnter = t1;
            enterAxis = i;
        }
        tExit = std::min(tExit, t2);
        if (tEnter > tExit) return false;
    }
    // A negative exit means the whole box lies behind the origin.
    return tExit >= 0.0f;
}

// Where a ray from outside enters an axis-aligned box; false when it starts inside or on it.
bool RayBoxEnter(Vector3 o, Vector3 d, Vector3 h, float maxT, float& t, int& axis) {
    float tEnter = 0, tExit = 0;
    if (!RayBoxInterval(o, d, h, tEnter, tExit, axis)) return false;
    // tEnter is zero or less when the origin is on the entry face or already past it, which is how
    // a start inside is turned down.
    if (axis < 0 || tEnter <= 0.0f || tEnter > maxT) return false;
    t = tEnter;
    return true;
}

// A sphere of radius r swept against an axis-aligned box: the ray against the box grown by
// r, which is three boxes each grown along one axis plus twelve edge capsules.
bool SweepSphereBox(Vector3 o, Vector3 d, Vector3 h, float r, float maxT, float& t) {
    float tEnter = 0, tExit = 0;
    int axis = -1;
    // This outer box encloses the rounded shape, so missing it or reaching it too late settles the
    // matter early. Its entry is not the answer, because its sharp edges stick out past the
    // rounded ones.
    if (!RayBoxInterval(o, d, h + Vector3{r, r, r}, tEnter, tExit, axis) || tEnter > maxT) return false;
    float best = kInf;
    float candidate = 0;
    for (int i = 0; i < 3; ++i) {
        Vector3 grown = h + Unit(i) * r;
        int faceAxis = -1;
        if (RayBoxEnter(o, d, grown, maxT, candidate, faceAxis)) best = std::min(best, candidate);
    }
    for (int i = 0; i < 3; ++i) {
        int j = (i + 1) % 3, k = (i + 2) % 3;
        for (int sj = -1; sj <= 1; sj += 2) {
            for (int sk = -1; sk <= 1; sk += 2) {
                Vector3 offset = Unit(j) * (Component(h, j) * static_cast<float>(sj)) +
                                 Unit(k) * (Component(h, k) * static_cast<float>(sk));
                Vector3 a = offset - Unit(i) * Component(h, i);
                Vector3 b = offset + Unit(i) * Component(h, i);
                // With half extents 1 and r = 0.5, from (-5, 1.3, 0) along +x, the box grown in y
                // is entered at 4 but the edge capsule at x = -1, y = 1 at 3.6, so 3.6 wins. The
                // capsules' caps also round the corners.
                if (RayCapsule(o, d, a, b, r, maxT, candidate)) best = std::min(best, candidate);
            }
        }
    }
    if (best == kInf) return false;
    t = best;
    return true;
}

// Sums how far each rotated half axis reaches along each world axis. Half extents (2,1,1) turned
// 90 degrees about z give (1,2,1).
Vector3 AbsRotated(Quaternion q, Vector3 h) {
    Vector3 x = q * Vector3{h.x, 0, 0}, y = q * Vector3{0, h.y, 0}, z = q * Vector3{0, 0, h.z};
    return {std::fabs(x.x) + std::fabs(y.x) + std::fabs(z.x), std::fabs(x.y) + std::fabs(y.y) + std::fabs(z.y),
            std::fabs(x.z) + std::fabs(y.z) + std::fabs(z.z)};
}

}  // namespace

Vector3 ShapeGeometry::SegmentA() const { return center - rotation * (Unit(axis) * halfSegment); }
Vector3 ShapeGeometry::SegmentB() const { return center + rotation * (Unit(axis) * halfSegment); }

Vector3 ShapeGeometry::ClosestPoint(Vector3 p) const {
    switch (kind) {
        case ShapeKind::Box: {
            // Scale is already in halfExtents, so undoing the rotation is enough for a plain clamp
            // per axis.
            Vector3 local = rotation.Inverse() * (p - center);
            Vector3 clamped{std::clamp(local.x, -halfExtents.x, halfExtents.x),
                            std::clamp(local.y, -halfExtents.y, halfExtents.y),
                            std::clamp(local.z, -halfExtents.z, halfExtents.z)};
            return center + rotation * clamped;
        }
        case ShapeKind::Sphere: {
            Vector3 offset = p - center;
            float distance = offset.magnitude();
            // A point at the very centre takes the first branch, so the division never sees a zero
            // distance while the radius is not negative.
            return distance <= radius ? p : center + offset * (radius / distance);
        }
        case ShapeKind::Capsule: {
            Vector3 onSegment = ClosestOnSegment(p, SegmentA(), SegmentB());
            Vector3 offset = p - onSegment;
            float distance = offset.magnitude();
            return distance <= radius ? p : onSegment + offset * (radius / distance);
        }
    }
    return p;
}

float ShapeGeometry::DistanceTo(Vector3 p) const {
    switch (kind) {
        case ShapeKind::Box: return (ClosestPoint(p) - p).magnitude();
        // Inside, the difference is negative; raising it to 0 is what lets Contains compare
        // against zero.
        case ShapeKind::Sphere: return std::max(0.0f, (p - center).magnitude() - radius);
        case ShapeKind::Capsule:
            return std::max(0.0f, (p - ClosestOnSegment(p, SegmentA(), SegmentB())).magnitude() - radius);
    }
    return 0;
}

float ShapeGeometry::SmallestHalfWidth() const {
    // A capsule's length does not matter here, since it is never thinner than its radius in any
    // direction.
    if (kind == ShapeKind::Box) return std::min({halfExtents.x, halfExtents.y, halfExtents.z});
    return radius;
}

void ShapeGeometry::Bounds(Vector3& min, Vector3& max) const {
    Vector3 reach;
    Vector3 mid = center;
    switch (kind) {
        case ShapeKind::Box: reach = AbsRotated(rotation, halfExtents); break;
        case ShapeKind::Sphere: reach = {radius, radius, radius}; break;
        case ShapeKind::Capsule: {
            Vector3 half = rotation * (Unit(axis) * halfSegment);
            // The box around a capsule is that of its segment grown by the radius: an upright one
            // with halfSegment 1 and radius 0.5 reaches (0.5, 1.5, 0.5).
            reach = Vector3{std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)} + Vector3{radius, radius, radius};
            break;
        }
    }
    min = mid - reach;
    max = mid + reach;
}

bool ShapeGeometry::Raycast(Vector3 origin, Vector3 direction, float maxDistance, float& distance,
                            Vector3& normal) const {
    float t = 0;
    switch (kind) {
        case ShapeKind::Box: {
            Quaternion inverse = rotation.Inverse();
            // Rotation keeps lengths, so t found in the box's frame is also the world distance.
            Vector3 o = inverse * (origin - center), d = inverse * direction;
            int enterAxis = -1;
            if (!RayBoxEnter(o, d, halfExtents, maxDistance, t, enterAxis)) return false;
            // The normal faces against the ray: moving towards +x it enters by the -x face. The
            // component is not zero, because parallel axes never become the entry axis.
            Vector3 localNormal = Unit(enterAxis) * (Component(d, enterAxis) > 0 ? -1.0f : 1.0f);
            normal = rotation * localNormal;
            distance = t;
            return true;
        }
        case ShapeKind::Sphere:
            if (!RaySphere(origin, direction, center, radius, maxDistance, t)) return false;
            break;
        case ShapeKind::Capsule:
            if (!RayCapsule(origin, direction, SegmentA(), SegmentB(), radius, maxDistance, t)) return false;
            break;
    }
    Vector3 point = origin + direction * t;
    Vector3 core = kind == ShapeKind::Sphere ? center : ClosestOnSegment(point, SegmentA(), SegmentB());
    normal = (point - core).normalized();
    // A unit normal has squared length 1, so a value under 0.5 means the point sat on the core and
    // gave no direction.
    if (normal.sqrMagnitude() < 0.5f) normal = -direction;
    distance = t;
    return true;
}

bool ShapeGeometry::SphereCast(Vector3 origin, float sphereRadius, Vector3 direction, float maxDistance,
                               float& distance) const {
    switch (kind) {
        case ShapeKind::Box: {
            Quaternion inverse = rotation.Inverse();
            return SweepSphereBox(inverse * (origin - center), inverse * direction, halfExtents, sphereRadius,
                                  maxDistance, distance);
        }
        // The moving sphere's centre touches the grown surface just when the two surfaces meet:
        // radii 0.5 and 0.2 make a ray test against 0.7.
        case ShapeKind::Sphere: return RaySphere(origin, direction, center, radius + sphereRadius, maxDistance, distance);
        case ShapeKind::Capsule:
            return RayCapsule(origin, direction, SegmentA(), SegmentB(), radius + sphereRadius, maxDistance, distance);
    }
    return false;
}

}  // namespace hm
