// The view cone's geometry, apart from any scene: one view ray, the bisection that finds the
// edge between two rays that see different things, and the fan outline of a whole cone. The
// field of view (FieldOfView) feeds it the node's pose and its settings and turns the
// outline into the shown mesh; tests feed it plain shapes through SightQueries.
#pragma once

#include <vector>

#include "enemy/sight_queries.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/math.hpp"

namespace hm {

// The result of one view ray.
struct ViewCastInfo {
    bool hit = false;  // the ray met an obstacle
    Vector3 point;     // the hit point, or the ray's end at the view radius
    float dst = 0;     // the hit distance, or the view radius
    float angle = 0;   // the ray's world yaw in degrees
};

// The last ray points found on either side of an edge; each the zero vector when not found.
struct EdgeInfo {
    Vector3 pointA;
    Vector3 pointB;
};

// A cone as one frame sees it.
struct ViewConeShape {
    Vector3 origin;              // the eye, world
    float yaw = 0;               // the eye's world yaw, degrees (0 looks along +z)
    float viewRadius = 0;        // units
    float viewAngle = 0;         // full opening, degrees
    float meshResolution = 1;    // rays a degree
    int edgeResolveIterations = 0;
    float edgeDstThreshold = 0;  // units
    LayerMask obstacleMask = 0;
};

// The horizontal unit vector (sin a, 0, cos a) of the world yaw a in degrees.
Vector3 DirFromYaw(float yawDegrees);
// The rays of the fan: viewAngle × meshResolution to the nearest whole number, a value
// exactly halfway going to the even neighbour (the fan casts one more).
int ViewSteps(float viewAngle, float meshResolution);

ViewCastInfo ViewCast(const SightQueries& sight, const ViewConeShape& cone, float globalAngle);
// Bisects between the two rays edgeResolveIterations times, always comparing against `minCast`.
EdgeInfo FindEdge(const SightQueries& sight, const ViewConeShape& cone, const ViewCastInfo& minCast,
                  const ViewCastInfo& maxCast);
// The outline of the fan, left to right, in world space: every ray's point, with the edge
// points found between two rays inserted before the later one. `points` is cleared first
// (a list kept by the caller allocates nothing once it is large enough). Returns the rays cast.
int TraceViewOutline(const SightQueries& sight, const ViewConeShape& cone, std::vector<Vector3>& points);

}  // namespace hm
