/*
 * Keeps a body's settings and passes its motion to and from Bullet through proxy_. Property
 * setters store the value and mark the world dirty, so Bullet sees it at a later sync. Velocities
 * go straight to a dynamic body or wait in the proxy, and impulses are gathered there. Without a
 * proxy, velocity and impulse calls are dropped.
 */
#include "platform/physics/rigidbody.hpp"

#include "platform/assets/type_registry.hpp"
#include "platform/core/node.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/world_impl.hpp"

namespace hm {

HM_REGISTER_COMPONENT(Rigidbody)

Rigidbody::~Rigidbody() {
    if (world_) world_->Remove(*this);
}

void Rigidbody::OnEnable() {
    if (Scene* s = node().scene())
        if (PhysicsWorld* w = PhysicsWorld::Of(*s)) w->Add(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->Remove(*this);
}

void Rigidbody::OnDestroy() {
    if (world_) world_->Remove(*this);
}

void Rigidbody::Changed() {
    if (world_) world_->BodyChanged(*this);
}

void Rigidbody::SetMass(float mass) {
    mass_ = mass;
    Changed();
}
void Rigidbody::SetDrag(float drag) {
    drag_ = drag;
    Changed();
}
void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = drag;
    Changed();
}
void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    Changed();
}
void Rigidbody::SetKinematic(bool kinematic) {
    isKinematic_ = kinematic;
    Changed();
}

Vector3 Rigidbody::velocity() const {
    // Kinematic bodies report zero, even while their node is being moved.
    if (!proxy_ || !proxy_->IsDynamic()) return Vector3::zero();
    return FromBt(proxy_->body->getLinearVelocity());
}

void Rigidbody::SetVelocity(Vector3 velocity) {
    if (!proxy_) return;
    // Both tests are needed because the proxy lags behind isKinematic_. Right after
    // SetKinematic(false) the Bullet body is not yet dynamic, so the velocity is kept as pending.
    if (proxy_->IsDynamic() && !isKinematic_) {
        proxy_->body->setLinearVelocity(ToBt(velocity));
        // Bullet does not move a sleeping body, so it is woken for the new velocity to take
        // effect.
        proxy_->body->activate(true);
    } else {
        proxy_->pendingVelocity = velocity;
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (!proxy_ || !proxy_->IsDynamic()) return Vector3::zero();
    return FromBt(proxy_->body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(Vector3 velocity) {
    if (!proxy_) return;
    if (proxy_->IsDynamic() && !isKinematic_) {
        proxy_->body->setAngularVelocity(ToBt(velocity));
        proxy_->body->activate(true);
    } else {
        proxy_->pendingAngularVelocity = velocity;
    }
}

void Rigidbody::AddImpulse(Vector3 impulse) {
    // Impulses add up, whereas a pending velocity is overwritten: two calls with (0, 2, 0) leave
    // (0, 4, 0).
    if (proxy_) proxy_->pendingImpulse += impulse;
}

void Rigidbody::AddAngularImpulse(Vector3 impulse) {
    if (proxy_) proxy_->pendingAngularImpulse += impulse;
}

bool Rigidbody::IsSleeping() const {
    // False for kinematic bodies and for those without a proxy.
    return proxy_ && proxy_->IsDynamic() && proxy_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (proxy_ && proxy_->IsDynamic()) proxy_->body->activate(true);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    // The offset is rotated with the node but not scaled by it; without a proxy the node's
    // position is returned.
    const Vector3 offset = proxy_ ? proxy_->comOffset : Vector3::zero();
    return node().position() + node().rotation() * offset;
}

}  // namespace hm
