/*
 * Traces the outline of a horizontal sight cone by sweeping rays across it in order of yaw. Where
 * two neighbouring rays disagree, bisection narrows the gap and can add a point on either side, so
 * corners are located without a denser sweep. The functions keep no state between calls; the
 * SightQueries passed in answers the rays.
 */
#include "enemy/view_cone.hpp"

#include <cmath>

namespace hm {

// Yaw 0 points along +z and yaw 90 along +x.
Vector3 DirFromYaw(float yawDegrees) {
    const float a = yawDegrees * kDeg2Rad;
    return {std::sin(a), 0, std::cos(a)};
}

int ViewSteps(float viewAngle, float meshResolution) {
    // nearbyint rounds halfway values to the even neighbour in the default rounding mode.
    const float steps = std::nearbyint(viewAngle * meshResolution);
    return steps > 0 ? static_cast<int>(steps) : 0;
}

ViewCastInfo ViewCast(const SightQueries& sight, const ViewConeShape& cone, float globalAngle) {
    const Vector3 dir = DirFromYaw(globalAngle);
    SightHit hit;
    if (sight.Raycast(cone.origin, dir, cone.viewRadius, cone.obstacleMask, hit))
        return {true, hit.point, hit.distance, globalAngle};
    // A miss ends on the rim with the full radius as its distance, so two misses never differ in
    // dst.
    return {false, cone.origin + dir * cone.viewRadius, cone.viewRadius, globalAngle};
}

EdgeInfo FindEdge(const SightQueries& sight, const ViewConeShape& cone, const ViewCastInfo& minCast,
                  const ViewCastInfo& maxCast) {
    float minAngle = minCast.angle;
    float maxAngle = maxCast.angle;
    EdgeInfo edge{Vector3{}, Vector3{}};
    for (int i = 0; i < cone.edgeResolveIterations; ++i) {
        const float angle = (minAngle + maxAngle) / 2;
        const ViewCastInfo cast = ViewCast(sight, cone, angle);
        const bool exceeded = std::fabs(minCast.dst - cast.dst) > cone.edgeDstThreshold;
        // The middle ray replaces the end it agrees with: between 10 and 11 degrees it tests 10.5,
        // then 10.75 if that matched the min side. An end that is never replaced leaves its point
        // zero.
        if (cast.hit == minCast.hit && !exceeded) {
            minAngle = angle;
            edge.pointA = cast.point;
        } else {
            maxAngle = angle;
            edge.pointB = cast.point;
        }
    }
    return edge;
}

namespace {

bool IsZero(Vector3 v) { return v.x == 0 && v.y == 0 && v.z == 0; }

}  // namespace

int TraceViewOutline(const SightQueries& sight, const ViewConeShape& cone, std::vector<Vector3>& points) {
    points.clear();
    const int steps = ViewSteps(cone.viewAngle, cone.meshResolution);
    const float stepAngle = steps > 0 ? cone.viewAngle / static_cast<float>(steps) : 0.0f;
    int rays = 0;
    ViewCastInfo old;
    // Both borders get a ray: yaw 0 with 90 degrees and 90 steps runs from -45 to 45 in 91 rays,
    // and zero steps still cast one.
    for (int i = 0; i <= steps; ++i) {
        const float angle = cone.yaw - cone.viewAngle / 2 + stepAngle * static_cast<float>(i);
        const ViewCastInfo cast = ViewCast(sight, cone, angle);
        ++rays;
        if (i > 0) {
            const bool edgeDstThresholdExceeded = std::fabs(old.dst - cast.dst) > cone.edgeDstThreshold;
            if (old.hit != cast.hit || (old.hit && cast.hit && edgeDstThresholdExceeded)) {
                const EdgeInfo edge = FindEdge(sight, cone, old, cast);
                rays += cone.edgeResolveIterations;
                // Point A goes in before point B to keep the outline in order of angle, which the
                // triangle fan relies on.
                if (!IsZero(edge.pointA)) points.push_back(edge.pointA);
                if (!IsZero(edge.pointB)) points.push_back(edge.pointB);
            }
        }
        points.push_back(cast.point);
        old = cast;
    }
    return rays;
}

}  // namespace hm
