/*
 * Switches a character's bone bodies between kinematic and dynamic. The wanted state lives in
 * active_, and ApplyState pushes it to the bones once FindBones has collected them. FollowAnimator
 * turns changes of the animator's enabled flag into calls to SetRagdollActive.
 */
#include "platform/physics/ragdoll.hpp"

#include "platform/assets/type_registry.hpp"
#include "platform/core/node.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/rigidbody.hpp"

namespace hm {

HM_REGISTER_COMPONENT(Ragdoll)

void Ragdoll::Awake() {
    active_ = ragdollActive;
    // Most characters carry their animator beside the ragdoll: follow it unless told otherwise.
    if (!animator.Get())
        for (const auto& c : node().components())
            if (c.get() != this && !c->IsDestroyed() && animatorType == c->TypeName()) {
                animator = c.get();
                break;
            }
}

void Ragdoll::OnEnable() {
    if (Scene* s = node().scene())
        if ((world_ = PhysicsWorld::Of(*s))) world_->Add(*this);
}

void Ragdoll::OnDisable() {
    if (world_) world_->Remove(*this);
    world_ = nullptr;
    // Enabled again, it finds its bones and joins them anew.
    bonesFound_ = false;
    jointsMade_ = false;
    bones_.clear();
}

void Ragdoll::SetRagdollActive(bool active) {
    active_ = active;
    ApplyState();
}

std::vector<Rigidbody*> Ragdoll::Bones() {
    if (!bonesFound_) FindBones();
    std::vector<Rigidbody*> out;
    // Bones are held as references, and those that no longer resolve are left out of the result.
    for (auto& bone : bones_)
        if (Rigidbody* rb = bone.Get()) out.push_back(rb);
    return out;
}

void Ragdoll::FindBones() {
    // Set before ApplyState, which returns at once while this is false.
    bonesFound_ = true;
    bones_.clear();
    // A body on the ragdoll's own node is not a bone.
    for (Rigidbody* rb : node().GetComponentsInChildren<Rigidbody>(true))
        if (&rb->node() != &node()) bones_.emplace_back(rb);
    ApplyState();
}

void Ragdoll::ApplyState() {
    // A state set before the bones are known stays in active_ until FindBones applies it.
    if (!bonesFound_) return;
    // Only bones in the wrong state are touched: kinematic while active, or dynamic while
    // inactive.
    for (auto& bone : bones_)
        if (Rigidbody* rb = bone.Get(); rb && rb->isKinematic() == active_) rb->SetKinematic(!active_);
}

void Ragdoll::FollowAnimator() {
    Component* a = animator.Get();
    if (!a) return;
    if (!animatorType.empty() && animatorType != a->TypeName()) {
        // The file named the animator's node, which gave its first component.
        for (const auto& c : a->node().components())
            if (!c->IsDestroyed() && animatorType == c->TypeName()) {
                animator = c.get();
                a = c.get();
                break;
            }
    }
    const bool enabled = a->enabled();
    // The first call finds no remembered flag and so takes the animator's state, replacing
    // ragdollActive. After that, a manual switch lasts until the flag changes.
    if (animatorSeen_ && *animatorSeen_ == enabled) return;
    animatorSeen_ = enabled;
    SetRagdollActive(!enabled);
}

}  // namespace hm
