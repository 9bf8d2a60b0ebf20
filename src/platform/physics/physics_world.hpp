// PhysicsWorld: the Bullet world of one scene (a SceneSystem every scene gets). Each physics
// step, after every FixedUpdate, it brings colliders and bodies up to date with their nodes,
// sweeps what was moved by its transform, steps the simulation, writes dynamic bodies back to
// their nodes and collects the contacts that began; after the step it calls OnTriggerEnter /
// OnCollisionEnter on the components of both sides. Game code reaches it through Physics
// (physics.hpp); the components below register themselves.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/layers.hpp"
#include "platform/core/math.hpp"
#include "platform/core/scene_system.hpp"

class btDiscreteDynamicsWorld;

namespace hm {

class CharacterJoint;
class Collider;
class Ragdoll;
class Rigidbody;
class Scene;
struct RaycastHit;

class PhysicsWorld : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of a scene (every scene has one).
    static PhysicsWorld* Of(Scene& scene);

    // --- queries (see physics.hpp for what they report) -----------------------------------
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask, RaycastHit& hit);
    bool SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, LayerMask mask,
                    RaycastHit& hit);
    int OverlapSphere(Vector3 center, float radius, LayerMask mask, std::vector<Collider*>& results);
    bool CheckSphere(Vector3 center, float radius, LayerMask mask);
    // Brings every collider up to date with its node now (queries do this by themselves).
    void SyncTransforms();

    Vector3 gravity() const { return gravity_; }
    void SetGravity(Vector3 gravity);
    // The Bullet world itself, for benchmarks that compare against raw Bullet.
    btDiscreteDynamicsWorld& bulletWorld();

    // --- the frame ------------------------------------------------------------------------
    void FixedStep(float seconds) override;
    void AfterFixedStep() override;

    // --- called by the physics components -------------------------------------------------
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void ColliderChanged(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void BodyChanged(Rigidbody& body);
    void Add(Ragdoll& ragdoll);
    void Remove(Ragdoll& ragdoll);
    void Add(CharacterJoint& joint);
    void Remove(CharacterJoint& joint);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    Vector3 gravity_{0, -9.81f, 0};
};

}  // namespace hm
