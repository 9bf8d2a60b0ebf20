/*
 * Answers the aim preview's questions from the physics world of one scene. The world is looked up
 * on every call, and a scene without one reports no hit and no overlap, so the preview then runs
 * to its full length.
 */
#include "projectile/aim_queries.hpp"

#include <vector>

#include "platform/core/scene.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/raycast_hit.hpp"

namespace hm {

// Writing the length test as !(maxDistance > 0) refuses NaN as well, which maxDistance <= 0 would
// let through.
std::optional<AimHit> PhysicsAimQueries::SphereCast(Vector3 origin, Vector3 direction, float radius,
                                                    float maxDistance, LayerMask mask) const {
    // A sweep without a direction or a length meets nothing (an aim of zero length).
    if (direction.sqrMagnitude() < kEpsilon || !(maxDistance > 0)) return std::nullopt;
    PhysicsWorld* world = PhysicsWorld::Of(scene_);
    if (!world) return std::nullopt;
    RaycastHit hit;
    if (!world->SphereCast(origin, radius, direction, maxDistance, mask, hit)) return std::nullopt;
    return AimHit{hit.point, hit.normal};
}

bool PhysicsAimQueries::OverlapAny(Vector3 center, float radius, LayerMask mask) const {
    PhysicsWorld* world = PhysicsWorld::Of(scene_);
    return world && world->CheckSphere(center, radius, mask);
}

}  // namespace hm
