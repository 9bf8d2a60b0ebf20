/*
 * Enters the joint in its scene's physics world while enabled and takes it out again, remembering
 * that world in world_ between the two calls.
 */
#include "platform/physics/character_joint.hpp"

#include "platform/assets/type_registry.hpp"
#include "platform/core/node.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/physics_world.hpp"

namespace hm {

HM_REGISTER_COMPONENT(CharacterJoint)

void CharacterJoint::OnEnable() {
    if (Scene* s = node().scene())
        if ((world_ = PhysicsWorld::Of(*s))) world_->Add(*this);
}

void CharacterJoint::OnDisable() {
    if (world_) world_->Remove(*this);
    world_ = nullptr;
}

}  // namespace hm
