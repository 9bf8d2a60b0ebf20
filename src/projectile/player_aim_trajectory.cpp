/*
 * Turns a joystick aim into a list of points and hands it to the line renderer. DrawTrajectory
 * picks the shape, and that shape's draw method checks CanDraw, queries the shoot point's scene
 * and passes the finished list to Write. The path methods change no member and see the world only
 * through the AimQueries they are given, so they also work without a scene. Init, or the loaded
 * fields, must supply the shoot point and renderer before anything is drawn.
 */
#include "projectile/player_aim_trajectory.hpp"

#include <string>

#include "platform/assets/type_registry.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/line_renderer.hpp"

namespace hm {

HM_REGISTER_ASSET(PlayerAimTrajectory)

Vector3 CurveTrajectorySettigns::SideVector(Vector3 aim) const {
    // A quarter turn about the vertical axis: aim (0,0,1) gives (1,0,0), and aim (1,0,0) gives
    // (0,0,-1). It is perpendicular to the aim only while aim.y is 0, as AimDirection ensures.
    Vector3 right{aim.z, aim.y, -aim.x};
    return direction == TrajectoryCurveDirection::Right ? right : -right;
}

void PlayerAimTrajectory::Fields(FieldVisitor& f) {
    f("type", type);
    f("TrajectoryLength", TrajectoryLength);
    f("overlapCheckSize", overlapCheckSize);
    f("curveSettings", curveSettings);
    f("reflective", reflective);
    f("obstacle", obstacle);
    f("hittable", hittable);
    f("shootPoint", shootPoint);
    f("lineRenderer", lineRenderer);
}

std::optional<AssetProblem> PlayerAimTrajectory::Validate() {
    // Only the upper bound is refused. Zero or a negative count loads, and CurvedPath answers it
    // with an empty list.
    if (curveSettings.vertexCount <= kMaxCurveVertices) return std::nullopt;
    return AssetProblem{"curveSettings.vertexCount", "at most " + std::to_string(kMaxCurveVertices) + " points, not " +
                                                         std::to_string(curveSettings.vertexCount)};
}

void PlayerAimTrajectory::Init(Node* shootPointNode, LineRenderer* renderer) {
    shootPoint = shootPointNode;
    lineRenderer = renderer;
}

Vector3 PlayerAimTrajectory::AimDirection(float horizontal, float vertical) {
    return Vector3{horizontal, 0, vertical}.normalized();
}

// --- the shapes ------------------------------------------------------------------------------

std::vector<Vector3> PlayerAimTrajectory::LinearPath(Vector3 from, float horizontal, float vertical,
                                                     const AimQueries& world) const {
    Vector3 d = AimDirection(horizontal, vertical);
    std::optional<AimHit> hit = world.SphereCast(from, d, overlapCheckSize, TrajectoryLength, hittable);
    // The end is the contact point on the surface, not the sphere's centre, so it can lie up to
    // overlapCheckSize beside the aim line. With no input the direction is zero and both points
    // coincide.
    return {from, hit ? hit->point : from + d * TrajectoryLength};
}

std::vector<Vector3> PlayerAimTrajectory::CurvedPath(Vector3 from, float horizontal, float vertical,
                                                     const AimQueries& world) const {
    const CurveTrajectorySettigns& c = curveSettings;
    Vector3 n = AimDirection(horizontal, vertical);
    Vector3 p0 = from;
    // From the origin, aiming along +Z with reach 10, curvePoint 4, amount 3 and a bend to the
    // right: reach is (0,0,10), p1 is (0,0,6) and p2 is (3,0,10). The length used is the curve's
    // own, not the one of the straight shapes.
    Vector3 reach = p0 + n * c.TrajectoryLength;
    Vector3 p1 = reach - n * c.curvePoint;
    Vector3 p2 = reach + c.SideVector(n) * c.amount;

    std::vector<Vector3> points;
    // Must come before the reserve, where a negative count would be cast to an enormous size.
    if (c.vertexCount <= 0) return points;
    points.reserve(static_cast<std::size_t>(c.vertexCount));
    for (int k = 0; k < c.vertexCount; ++k) {
        // t never reaches 1: the last sampled point lies short of the end point.
        float t = static_cast<float>(k) / static_cast<float>(c.vertexCount);
        float u = 1 - t;
        // With the numbers above and vertexCount 4, t runs 0, 0.25, 0.5, 0.75. At 0.5 the point is
        // (0.75, 0, 5.5), and the last one is (1.6875, 0, 7.875).
        Vector3 b = p0 * (u * u) + p1 * (2 * t * u) + p2 * (t * t);
        // Added before the test, so the list is never empty: if the shoot point itself already
        // touches something, it is the only point.
        points.push_back(b);
        // The point that touches a wall or a mirror is the arc's last.
        if (world.OverlapAny(b, overlapCheckSize, obstacle) || world.OverlapAny(b, overlapCheckSize, reflective))
            break;
    }
    return points;
}

std::vector<Vector3> PlayerAimTrajectory::ReflectivePath(Vector3 from, float horizontal, float vertical,
                                                         const AimQueries& world) const {
    std::vector<Vector3> points{from};
    DetectReflectiveRays(points, from, AimDirection(horizontal, vertical), world);
    return points;
}

std::vector<Vector3>& PlayerAimTrajectory::DetectReflectiveRays(std::vector<Vector3>& points, Vector3 from,
                                                                Vector3 direction, const AimQueries& world) const {
    // The loop has no condition of its own; it ends at a wall, in open space or at the cap.
    for (int bounces = 0;; ++bounces) {
        // The obstacle is looked for first, over the whole segment, so a wall behind a nearer
        // mirror still ends the chain.
        if (std::optional<AimHit> wall = world.SphereCast(from, direction, overlapCheckSize, TrajectoryLength, obstacle)) {
            points.push_back(wall->point);
            return points;
        }
        std::optional<AimHit> mirror = world.SphereCast(from, direction, overlapCheckSize, TrajectoryLength, reflective);
        if (!mirror) {
            // Each segment may use the full TrajectoryLength; it is not a budget for the chain.
            // With length 10, two bounces can draw up to 30 units.
            points.push_back(from + direction * TrajectoryLength);
            return points;
        }
        points.push_back(mirror->point);
        // bounces counts the reflections already made, so the 17th mirror contact returns here, as
        // point 18 of a list that began with the shoot point.
        if (bounces == kMaxReflectiveBounces) return points;  // the cap: this mirror ends the chain
        // Reflection keeps the direction's length only for a unit normal: (0.6,0,0.8) off (0,0,-1)
        // becomes (0.6,0,-0.8). A longer or shorter direction would distort the open-space end
        // point.
        Vector3 normal = mirror->normal.normalized();
        direction = Vector3::Reflect(direction, normal);
        // The next segment starts on the mirror itself; the cast ignores what it starts inside.
        from = mirror->point;
    }
}

// --- drawing ---------------------------------------------------------------------------------

bool PlayerAimTrajectory::CanDraw() const {
    // The scene is tested as well because the draw methods dereference it to build their queries.
    return lineRenderer && shootPoint && shootPoint->scene();
}

// Uses lineRenderer unchecked, so call it only after CanDraw has returned true.
void PlayerAimTrajectory::Write(std::vector<Vector3> points) {
    lineRenderer->SetPositions(std::move(points));
}

void PlayerAimTrajectory::DrawTrajectory(float horizontal, float vertical) {
    switch (type) {
        case TrajectoryType::Linear: DrawLinearTrajectory(horizontal, vertical); break;
        case TrajectoryType::Curved: DrawCurvedTrajectory(horizontal, vertical); break;
        case TrajectoryType::Reflective: DrawReflectiveTrajectory(horizontal, vertical); break;
    }
}

void PlayerAimTrajectory::DrawLinearTrajectory(float horizontal, float vertical) {
    if (!CanDraw()) return;
    Write(LinearPath(shootPoint->position(), horizontal, vertical, PhysicsAimQueries(*shootPoint->scene())));
}

void PlayerAimTrajectory::DrawCurvedTrajectory(float horizontal, float vertical) {
    if (!CanDraw()) return;
    Write(CurvedPath(shootPoint->position(), horizontal, vertical, PhysicsAimQueries(*shootPoint->scene())));
}

void PlayerAimTrajectory::DrawReflectiveTrajectory(float horizontal, float vertical) {
    if (!CanDraw()) return;
    Write(ReflectivePath(shootPoint->position(), horizontal, vertical, PhysicsAimQueries(*shootPoint->scene())));
}

// Needs no line renderer. Without a shoot point in a scene the caller's list comes back unchanged,
// and `from` itself is never added.
std::vector<Vector3>& PlayerAimTrajectory::DetectReflectiveRays(std::vector<Vector3>& points, Vector3 from,
                                                                Vector3 direction) {
    if (!shootPoint || !shootPoint->scene()) return points;
    return DetectReflectiveRays(points, from, direction, PhysicsAimQueries(*shootPoint->scene()));
}

// Asks only for the renderer, so a drawn line can still be cleared after the shoot point has left
// its scene.
void PlayerAimTrajectory::HideTrajectory() {
    if (lineRenderer && lineRenderer->positionCount() > 0) lineRenderer->SetPositionCount(0);
}

}  // namespace hm
