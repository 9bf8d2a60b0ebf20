/*
 * Forwards a scene's physics calls to Impl, which holds the Bullet world, the body list, the
 * ragdolls and the dirty flag. Changes to colliders and bodies are only marked here, for a later
 * sync to pick up. FixedStep simulates and gathers contacts, and AfterFixedStep must follow it to
 * deliver them.
 */
#include "platform/physics/physics_world.hpp"

#include "platform/core/scene.hpp"
#include "platform/physics/character_joint.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/ragdoll.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/world_impl.hpp"

namespace hm {

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<Impl>(*this, scene)) {}

// Defaulted here because unique_ptr needs the complete Impl to delete it.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Of(Scene& scene) { return scene.GetSystem<PhysicsWorld>(); }

void PhysicsWorld::SyncTransforms() { impl_->Sync(false); }

void PhysicsWorld::SetGravity(Vector3 gravity) {
    gravity_ = gravity;
    if (!impl_->world) return;
    impl_->world->setGravity(ToBt(gravity));
    // Bullet's world setter skips sleeping bodies, so each dynamic body that uses gravity is set
    // and woken here; otherwise a resting one would ignore the change.
    for (auto& bp : impl_->bodies)
        if (bp->IsDynamic() && bp->applied.gravity) {
            bp->body->setGravity(ToBt(gravity));
            bp->body->activate(true);
        }
}

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() {
    impl_->Sync(false);
    return impl_->Bullet();
}

// One physics step: bring the world up to date, sweep what teleported, simulate, write back,
// and find the contacts that began. They are delivered in AfterFixedStep.
void PhysicsWorld::FixedStep(float seconds) {
    Impl& m = *impl_;
    m.Sync(true);
    if (!m.world) return;
    m.SweepMovedColliders();
    // Zero substeps makes Bullet take one step of exactly `seconds`. Its default would cut 0.02
    // into a 1/60 step and carry about 0.0033 over.
    m.world->stepSimulation(seconds, 0);
    m.WriteBackBodies();
    // Runs after the write-back, so colliders match the nodes the bodies just moved before bounds
    // and contacts are computed.
    m.Sync(false);
    m.world->updateAabbs();
    m.RecordStepPoses();
    m.GatherManifolds();
    m.FinishContacts();
}

void PhysicsWorld::AfterFixedStep() { impl_->DeliverContacts(); }

void PhysicsWorld::Add(Collider& collider) { impl_->AddCollider(collider); }
void PhysicsWorld::Remove(Collider& collider) { impl_->RemoveCollider(collider); }
void PhysicsWorld::ColliderChanged(Collider& collider) {
    if (!collider.proxy_) return;
    collider.proxy_->changed = true;
    collider.proxy_->Queue();
    impl_->dirty = true;
}

void PhysicsWorld::Add(Rigidbody& body) { impl_->AddBody(body); }
void PhysicsWorld::Remove(Rigidbody& body) { impl_->RemoveBody(body); }
void PhysicsWorld::BodyChanged(Rigidbody& body) {
    if (body.proxy_) impl_->dirty = true;
}

void PhysicsWorld::Add(Ragdoll& ragdoll) {
    // Adding the same ragdoll twice keeps one entry.
    if (std::find(impl_->ragdolls.begin(), impl_->ragdolls.end(), &ragdoll) == impl_->ragdolls.end())
        impl_->ragdolls.push_back(&ragdoll);
}

void PhysicsWorld::Remove(Ragdoll& ragdoll) {
    impl_->RemoveJointsOf(nullptr, &ragdoll);
    std::erase(impl_->ragdolls, &ragdoll);
}

void PhysicsWorld::Add(CharacterJoint& joint) {
    // The limits are copied in radians (40 degrees becomes about 0.698), so later edits to the
    // component don't reach this proxy.
    auto proxy = std::make_unique<detail::JointProxy>();
    proxy->component = &joint;
    proxy->bodyA = joint.GetComponent<Rigidbody>();
    proxy->bodyB = joint.connectedBody;
    proxy->anchor = joint.anchor;
    proxy->axis = joint.axis;
    proxy->swing = joint.swingLimit * kDeg2Rad;
    proxy->twist = joint.twistLimit * kDeg2Rad;
    impl_->AddJoint(std::move(proxy));
}

void PhysicsWorld::Remove(CharacterJoint& joint) { impl_->RemoveJointsOf(&joint, nullptr); }

}  // namespace hm
