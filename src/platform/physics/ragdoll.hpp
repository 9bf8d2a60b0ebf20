// Ragdoll: the bodies on a character's bones (every Rigidbody on a node below this one), joined
// to the nearest bone body above them by a joint (or by the bone's own CharacterJoint). While
// the ragdoll is off the bones' bodies are kinematic and follow the animated bones; switched
// on, they become dynamic and drive the bones, so the character falls, and an impulse on one
// bone throws the whole body. The bones of one ragdoll never collide with each other.
//
// With `animator` set (or, when it is not, with a component of type `animatorType` on the
// ragdoll's own node), the ragdoll follows that component's enabled flag: disabling the
// animator switches the ragdoll on, enabling it switches it off. SetRagdollActive works too;
// the animator's flag is only taken again when it changes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/physics/physics_world.hpp"

namespace hm {

class Rigidbody;

class Ragdoll : public Component {
    HM_COMPONENT(Ragdoll)
public:
    // The character's animator. A file can only name its node; the component of type
    // `animatorType` on that node is taken then.
    Ref<Component> animator;
    std::string animatorType = "Animator";
    bool ragdollActive = false;  // the starting state when there is no animator
    float swingLimit = 35;       // degrees, for bones without a CharacterJoint
    float twistLimit = 25;

    void Fields(FieldVisitor& f) override {
        f("animator", animator);
        f("animatorType", animatorType);
        f("ragdollActive", ragdollActive);
        f("swingLimit", swingLimit);
        f("twistLimit", twistLimit);
    }

    void SetRagdollActive(bool active);
    bool IsRagdollActive() const { return active_; }
    // The bone bodies, found when the ragdoll first runs (or now, when asked earlier).
    std::vector<Rigidbody*> Bones();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct PhysicsWorld::Impl;
    void FindBones();
    // Takes the animator's flag when it changed since it was last seen.
    void FollowAnimator();
    void ApplyState();

    bool active_ = false;
    std::optional<bool> animatorSeen_;
    bool bonesFound_ = false;
    bool jointsMade_ = false;
    std::vector<Ref<Rigidbody>> bones_;
    PhysicsWorld* world_ = nullptr;
};

}  // namespace hm
