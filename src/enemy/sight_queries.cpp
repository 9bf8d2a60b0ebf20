/*
 * Answers the sight questions from a scene's physics world, reducing its hits to a point and a
 * distance and its colliders to their nodes.
 */
#include "enemy/sight_queries.hpp"

#include "platform/core/node.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"

namespace hm {

bool PhysicsSightQueries::Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                                  SightHit& hit) const {
    // A ray without a direction or a length meets nothing.
    if (direction.sqrMagnitude() < kEpsilon || !(maxDistance > 0)) return false;
    RaycastHit found;
    // On a miss `hit` keeps what the caller had in it.
    if (!Physics::Raycast(scene_, origin, direction, maxDistance, mask, found)) return false;
    hit.point = found.point;
    hit.distance = found.distance;
    return true;
}

void PhysicsSightQueries::OverlapSphere(Vector3 center, float radius, LayerMask mask, std::vector<Node*>& nodes) const {
    nodes.clear();
    Physics::OverlapSphere(scene_, center, radius, mask, colliders_);
    // One entry per collider, so a node with two found colliders appears twice.
    for (Collider* collider : colliders_) nodes.push_back(&collider->node());
}

}  // namespace hm
