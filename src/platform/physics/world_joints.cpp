// Joints (Bullet cone-twist constraints) and ragdolls: finding the bones, joining them and
// switching their bodies between following the animation and falling.
#include <algorithm>

#include "platform/core/node.hpp"
#include "platform/physics/character_joint.hpp"
#include "platform/physics/ragdoll.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/world_impl.hpp"

namespace hm {

using detail::BodyProxy;
using detail::JointProxy;

namespace {

// The joint frame in world space becomes one frame in each body's node space; the twist axis
// is the frame's x axis, as Bullet's cone-twist joint expects.
void TakeFrames(JointProxy& j, const BodyProxy& a, const BodyProxy& b) {
    const Node& na = a.rigidbody->node();
    const Node& nb = b.rigidbody->node();
    // The anchor and axis are given in the first body's node space, so both go to world space here
    // before being expressed again for each body.
    const Vector3 anchor = na.TransformPoint(j.anchor);
    // With a zero axis, the direction from the anchor to the first body's centre of mass is used,
    // so a limb twists about its own length.
    Vector3 axis = j.axis.sqrMagnitude() > 0 ? na.TransformDirection(j.axis)
                                             : na.position() + na.rotation() * a.comOffset - anchor;
    axis = axis.normalized();
    // A unit axis has a squared length of 1; below 0.5 there was no direction to normalise, as
    // when the anchor sits on the centre of mass.
    if (axis.sqrMagnitude() < 0.5f) axis = na.up();
    const Quaternion frame = Quaternion::FromToRotation(Vector3::right(), axis);
    // Only rotation and position are undone, not scale. BodyProxy's comOffset is measured the same
    // way, so BuildJoints can subtract one from the other.
    j.framePosA = na.rotation().Inverse() * (anchor - na.position());
    j.frameRotA = na.rotation().Inverse() * frame;
    j.framePosB = nb.rotation().Inverse() * (anchor - nb.position());
    j.frameRotB = nb.rotation().Inverse() * frame;
    // Frames are taken once. A constraint rebuilt in mid-fall reuses them, otherwise the bend of
    // that moment would become the joint's new rest pose.
    j.framesKnown = true;
}

bool Uses(const btTypedConstraint& c, const btRigidBody* body) {
    return &c.getRigidBodyA() == body || &c.getRigidBodyB() == body;
}

}  // namespace

void PhysicsWorld::Impl::AddJoint(std::unique_ptr<JointProxy> joint) {
    joints.push_back(std::move(joint));
    dirty = true;
}

// A null argument matches no joint, so a caller can pass just the owner it has.
void PhysicsWorld::Impl::RemoveJointsOf(const CharacterJoint* component, const Ragdoll* ragdoll) {
    std::erase_if(joints, [&](const std::unique_ptr<JointProxy>& j) {
        const bool mine = (component && j->component == component) || (ragdoll && j->ragdoll == ragdoll);
        if (mine && j->constraint && world) {
            // The world holds a plain pointer to the constraint, so it has to leave before
            // erase_if destroys it. Both bodies are woken, or a sleeping one would stay hanging
            // where the joint held it.
            world->removeConstraint(j->constraint.get());
            j->constraint->getRigidBodyA().activate(true);
            j->constraint->getRigidBodyB().activate(true);
        }
        return mine;
    });
}

// Drops the constraints but keeps the joint entries, so BuildJoints makes them again at the next
// step once the body is back in the world.
void PhysicsWorld::Impl::DetachJoints(const BodyProxy& bp) {
    if (!bp.body) return;
    for (auto& j : joints) {
        if (!j->constraint || !Uses(*j->constraint, bp.body.get())) continue;
        world->removeConstraint(j->constraint.get());
        j->constraint.reset();
    }
}

void PhysicsWorld::Impl::BuildJoints() {
    for (auto& j : joints) {
        if (j->constraint) continue;
        if (j->component && !j->bodyA) j->bodyA = j->component->GetComponent<Rigidbody>();
        Rigidbody* a = j->bodyA.Get();
        Rigidbody* b = j->bodyB.Get();
        // A joint whose bodies are missing, identical or in another world is skipped rather than
        // removed, and is tried again at the next step.
        if (!a || !b || a == b || a->world_ != &owner || b->world_ != &owner) continue;
        BodyProxy* pa = a->proxy_;
        BodyProxy* pb = b->proxy_;
        if (!pa || !pb || !pa->inWorld || !pb->inWorld) continue;
        if (!j->framesKnown) TakeFrames(*j, *pa, *pb);
        // Bullet's body origin is the centre of mass, not the node. An anchor 0.5 above the node
        // with the centre of mass 0.2 above it becomes 0.3.
        const btTransform frameA = ToBt(j->framePosA - pa->comOffset, j->frameRotA);
        const btTransform frameB = ToBt(j->framePosB - pb->comOffset, j->frameRotB);
        j->constraint = std::make_unique<btConeTwistConstraint>(*pa->body, *pb->body, frameA, frameB);
        // The same angle serves both swing directions, which gives a round cone.
        j->constraint->setLimit(j->swing, j->swing, j->twist);
        // The last argument turns off collisions between the two joined bodies.
        world->addConstraint(j->constraint.get(), true);
    }
}

void PhysicsWorld::Impl::SetIgnoreGroup(Rigidbody& rb, int group) {
    BodyProxy* bp = rb.proxy_;
    if (!bp || rb.world_ != &owner || bp->ignoreGroup == group) return;
    bp->ignoreGroup = group;
    // Bullet filters pairs when objects enter the world: enter again.
    bp->needsRebuild = true;
    // The body's triggers are separate objects in the world, so they have to enter again too; its
    // solid colliders go along with the body.
    for (auto& cp : colliders)
        if (cp->body == bp && cp->ownInWorld) {
            cp->needsBuild = true;
            cp->Queue();
        }
    dirty = true;
}

void PhysicsWorld::Impl::SyncRagdolls() {
    for (Ragdoll* r : ragdolls) {
        if (!r->bonesFound_) r->FindBones();
        if (!r->jointsMade_) {
            r->jointsMade_ = true;
            const int group = NewIgnoreGroup();
            std::vector<Rigidbody*> bones = r->Bones();
            // This only marks bodies and queues colliders; the rest of the same Sync carries it
            // out.
            for (Rigidbody* bone : bones) SetIgnoreGroup(*bone, group);
            for (Rigidbody* bone : bones) {
                if (bone->GetComponent<CharacterJoint>()) continue;
                // Join the bone to the nearest bone body above it.
                Rigidbody* parent = nullptr;
                // The walk stops below the ragdoll's own node and passes over bodies that are not
                // among its bones.
                for (Node* n = bone->node().parent(); n && n != &r->node() && !parent; n = n->parent())
                    if (Rigidbody* candidate = n->GetComponent<Rigidbody>())
                        if (std::find(bones.begin(), bones.end(), candidate) != bones.end()) parent = candidate;
                // The topmost bone finds no parent and stays unjoined; the others hang from it.
                if (!parent) continue;
                auto joint = std::make_unique<JointProxy>();
                joint->ragdoll = r;
                joint->bodyA = bone;
                joint->bodyB = parent;
                joint->swing = r->swingLimit * kDeg2Rad;
                joint->twist = r->twistLimit * kDeg2Rad;
                AddJoint(std::move(joint));
            }
            r->ApplyState();
        }
        r->FollowAnimator();
    }
}

}  // namespace hm
