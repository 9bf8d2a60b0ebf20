// Rigidbody: makes its node a body of the physics world, built from the solid colliders on the
// node and its descendants (down to the next Rigidbody). A dynamic body falls, is pushed and
// moves its node every physics step; a kinematic body follows its node and pushes dynamic ones.
// A body whose node is moved by its transform is swept from where it stood at the previous step,
// so a fast one still meets what it passed. A body added at run time joins at the next step.
#pragma once

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/physics_world.hpp"

namespace hm {

namespace detail {
struct BodyProxy;
}

class Rigidbody : public Component {
    HM_COMPONENT(Rigidbody)
public:
    ~Rigidbody() override;

    void Fields(FieldVisitor& f) override {
        f("mass", mass_);
        f("drag", drag_);
        f("angularDrag", angularDrag_);
        f("useGravity", useGravity_);
        f("isKinematic", isKinematic_);
    }

    float mass() const { return mass_; }  // kilograms; below 0.001 counts as 0.001
    void SetMass(float mass);
    float drag() const { return drag_; }  // per second: velocity falls as 1 / (1 + drag * t)
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);

    // World velocities in units (radians) per second; zero for a kinematic body.
    Vector3 velocity() const;
    void SetVelocity(Vector3 velocity);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 velocity);
    // A change of momentum (kg·units/s) at the centre of mass, applied at the next physics
    // step. Impulses on a body that is still kinematic then are dropped.
    void AddImpulse(Vector3 impulse);
    // A change of angular momentum, applied at the next physics step.
    void AddAngularImpulse(Vector3 impulse);
    // Resting bodies sleep until something touches or pushes them.
    bool IsSleeping() const;
    void WakeUp();
    Vector3 worldCenterOfMass() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorld::Impl;
    void Changed();

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;

    PhysicsWorld* world_ = nullptr;
    detail::BodyProxy* proxy_ = nullptr;
};

}  // namespace hm
