// CharacterJoint: a ball joint between this node's Rigidbody and `connectedBody`, at `anchor`
// (in this node's local space), whose swing away from the twist `axis` and twist about it are
// limited, as a shoulder or a knee of a ragdoll. The joint's rest pose is the pose the two
// bodies stand in when the joint is first made; values are read when the joint is enabled.
#pragma once

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/rigidbody.hpp"

namespace hm {

class PhysicsWorld;

class CharacterJoint : public Component {
    HM_COMPONENT(CharacterJoint)
public:
    Ref<Rigidbody> connectedBody;
    Vector3 anchor;               // local
    Vector3 axis{1, 0, 0};        // local twist axis
    float swingLimit = 40;        // degrees either way
    float twistLimit = 20;        // degrees either way

    void Fields(FieldVisitor& f) override {
        f("connectedBody", connectedBody);
        f("anchor", anchor);
        f("axis", axis);
        f("swingLimit", swingLimit);
        f("twistLimit", twistLimit);
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    PhysicsWorld* world_ = nullptr;
};

}  // namespace hm
