/*
 * Forwards scene queries to the physics world of the given scene and holds no state of its own.
 * When a scene yields no world, the boolean queries answer false and the overlap queries find
 * nothing. The convenience overloads unpack a ray, supply a throwaway hit or build a result list,
 * then call the fuller overload, so the actual search is left to PhysicsWorld.
 */
#include "platform/physics/physics.hpp"

#include "platform/core/node.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/camera.hpp"

namespace hm {

// A hit with no collider, as in a default-constructed record, gives null here and in rigidbody().
Node* RaycastHit::node() const { return collider ? &collider->node() : nullptr; }

// The body is looked up when asked, not stored at the time of the cast.
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

bool Physics::Raycast(Scene& scene, Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                      RaycastHit& hit) {
    PhysicsWorld* world = PhysicsWorld::Of(scene);
    return world && world->Raycast(origin, direction, maxDistance, mask, hit);
}

bool Physics::Raycast(Scene& scene, Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask) {
    RaycastHit ignored;
    return Raycast(scene, origin, direction, maxDistance, mask, ignored);
}

bool Physics::Raycast(Scene& scene, const Ray& ray, float maxDistance, LayerMask mask, RaycastHit& hit) {
    return Raycast(scene, ray.origin, ray.direction, maxDistance, mask, hit);
}

bool Physics::RaycastFromCamera(const Camera& camera, Vector2 screenPoint, float maxDistance, LayerMask mask,
                                RaycastHit& hit) {
    // The scene comes from the camera's node; a camera outside any scene hits nothing, and no ray
    // is built.
    Scene* scene = camera.node().scene();
    return scene && Raycast(*scene, camera.ScreenPointToRay(screenPoint), maxDistance, mask, hit);
}

bool Physics::SphereCast(Scene& scene, Vector3 origin, float radius, Vector3 direction, float maxDistance,
                         LayerMask mask, RaycastHit& hit) {
    PhysicsWorld* world = PhysicsWorld::Of(scene);
    return world && world->SphereCast(origin, radius, direction, maxDistance, mask, hit);
}

std::vector<Collider*> Physics::OverlapSphere(Scene& scene, Vector3 center, float radius, LayerMask mask) {
    std::vector<Collider*> results;
    OverlapSphere(scene, center, radius, mask, results);
    return results;
}

int Physics::OverlapSphere(Scene& scene, Vector3 center, float radius, LayerMask mask,
                           std::vector<Collider*>& results) {
    // Cleared before the world lookup, so results from an earlier query do not survive when there
    // is no world.
    results.clear();
    PhysicsWorld* world = PhysicsWorld::Of(scene);
    return world ? world->OverlapSphere(center, radius, mask, results) : 0;
}

bool Physics::CheckSphere(Scene& scene, Vector3 center, float radius, LayerMask mask) {
    PhysicsWorld* world = PhysicsWorld::Of(scene);
    return world && world->CheckSphere(center, radius, mask);
}

void Physics::SyncTransforms(Scene& scene) {
    // Useful after moving nodes when the colliders are to be read by something other than these
    // queries.
    if (PhysicsWorld* world = PhysicsWorld::Of(scene)) world->SyncTransforms();
}

}  // namespace hm
