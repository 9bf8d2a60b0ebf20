// SightQueries: the two questions an enemy's eyes ask the world — does a ray from a point meet
// a collider of some layers within a distance (and where), and which colliders of some layers
// lie within a sphere. Movement (the tracking waypoint in clear sight) and the view cone are
// built against this interface; the game answers it from the scene's physics world
// (PhysicsSightQueries), and geometry tests answer it from plain shapes.
#pragma once

#include <vector>

#include "platform/core/layers.hpp"
#include "platform/core/math.hpp"

namespace hm {

class Collider;
class Node;
class Scene;

// Where a ray met a collider.
struct SightHit {
    Vector3 point;
    float distance = 0;
};

class SightQueries {
public:
    virtual ~SightQueries() = default;
    // The nearest collider of `mask` that a ray from `origin` along the unit `direction`
    // enters within `maxDistance`. A ray that starts inside a collider does not report it.
    virtual bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                         SightHit& hit) const = 0;
    // The nodes of the colliders of `mask` that touch or overlap the sphere, nearest first,
    // written into `nodes` (cleared first; a list kept by the caller allocates nothing once
    // it is large enough).
    virtual void OverlapSphere(Vector3 center, float radius, LayerMask mask, std::vector<Node*>& nodes) const = 0;
};

// The answers of a scene's physics world.
class PhysicsSightQueries : public SightQueries {
public:
    explicit PhysicsSightQueries(Scene& scene) : scene_(scene) {}
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask, SightHit& hit) const override;
    void OverlapSphere(Vector3 center, float radius, LayerMask mask, std::vector<Node*>& nodes) const override;

private:
    Scene& scene_;
    mutable std::vector<Collider*> colliders_;  // reused between searches
};

}  // namespace hm
