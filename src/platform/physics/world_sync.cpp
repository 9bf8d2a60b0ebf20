// Keeping the Bullet world up to date with the scene: which body each collider belongs to, the
// shapes and poses of colliders, the settings and poses of bodies, and writing dynamic bodies
// back to their nodes after a step.
#include <algorithm>
#include <cmath>

#include "platform/core/frame_paths.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/node.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/world_impl.hpp"

namespace hm {

using detail::BodyParams;
using detail::BodyProxy;
using detail::ColliderProxy;
using detail::ShapeSize;

namespace {

// Used for standing colliders and bodies alike. Bullet's default rule multiplies the two frictions
// of a contact, so a pair of these meets at 0.6 * 0.6 = 0.36.
constexpr float kFriction = 0.6f;

// Leaves out centre and rotation, so a collider that merely moves compares equal in SameAs and
// keeps its Bullet shape.
ShapeSize SizeOf(const ShapeGeometry& g) {
    return {g.kind, g.halfExtents, g.radius, g.halfSegment, g.axis};
}

std::unique_ptr<btConvexShape> MakeShape(const ShapeSize& s) {
    // Bullet needs a little thickness; the queries use the exact sizes.
    constexpr float kThinnest = 1e-3f;
    switch (s.kind) {
        case ShapeKind::Box:
            return std::make_unique<btBoxShape>(btVector3(std::max(s.halfExtents.x, kThinnest),
                                                          std::max(s.halfExtents.y, kThinnest),
                                                          std::max(s.halfExtents.z, kThinnest)));
        case ShapeKind::Sphere: return std::make_unique<btSphereShape>(std::max(s.radius, kThinnest));
        case ShapeKind::Capsule: {
            // Bullet's capsule height is the distance between the two cap centres, without the
            // caps. Radius 0.5 and halfSegment 0.5 give h = 1 and a capsule 2 long from tip to
            // tip.
            float r = std::max(s.radius, kThinnest), h = 2.0f * s.halfSegment;
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
    }
    return nullptr;
}

// Serves as the weight of a collider in RebuildBody's centre of mass. A capsule is a cylinder plus
// one whole sphere: with radius 1 and halfSegment 1 that is pi * (2 + 4/3), about 10.47.
float Volume(const ShapeGeometry& g) {
    switch (g.kind) {
        case ShapeKind::Box: return 8.0f * g.halfExtents.x * g.halfExtents.y * g.halfExtents.z;
        case ShapeKind::Sphere: return 4.0f / 3.0f * kPi * g.radius * g.radius * g.radius;
        case ShapeKind::Capsule:
            return kPi * g.radius * g.radius * (2.0f * g.halfSegment + 4.0f / 3.0f * g.radius);
    }
    return 0;
}

int LayerGroup(int layer) { return static_cast<int>(Layers::Bit(layer)); }

BodyParams ParamsOf(const Rigidbody& rb) {
    return {rb.mass(), rb.isKinematic(), rb.useGravity(), rb.drag(), rb.angularDrag()};
}

// Bullet keeps (1 - d)^t of a velocity after t seconds; drag keeps about 1 / (1 + drag t).
btScalar DampingOf(float drag) { return std::clamp(1.0f - std::exp(-std::max(drag, 0.0f)), 0.0f, 1.0f); }

// The distance limit is squared, so 1e-10 means 1e-5 units. The absolute value of the dot product
// is taken because q and -q are the same rotation; the 1e-7 limit lets through a turn of roughly
// 0.0009 radians.
bool NearlySame(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f &&
           std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-7f;
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(Quaternion q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

// A node sent to infinity (or NaN) by a bad value leaves its collider where it last stood:
// Bullet's trees must never hold a box without bounds.
bool Usable(const ShapeGeometry& g) {
    return Finite(g.center) && Finite(g.rotation) && Finite(g.halfExtents) && std::isfinite(g.radius) &&
           std::isfinite(g.halfSegment);
}

bool FinitePose(const Node& node) { return Finite(node.position()) && Finite(node.rotation()); }

// Counts the ancestors, so a root has depth 0 and a parent sorts before its children in
// WriteBackBodies.
int Depth(const Node& node) {
    int depth = 0;
    for (const Node* n = node.parent(); n; n = n->parent()) ++depth;
    return depth;
}

}  // namespace

// --- the whole sync -----------------------------------------------------------------------

void PhysicsWorld::Impl::Sync(bool atStep) {
    // The epochs are static on Node and not tied to this scene. A query may leave early when
    // nothing has changed, but a step may not: changed body settings, pending impulses and joints
    // are handled only when atStep is set.
    const bool unchanged = !dirty && syncedChangeEpoch == Node::changeEpoch() &&
                           syncedHierarchyEpoch == Node::hierarchyEpoch();
    if (!atStep && unchanged) return;
    // With nothing to simulate the epochs are still recorded, so the next query leaves at the
    // check above. The scene-move and attach epochs stay as they were, and their passes run once
    // there is something to sync.
    if (colliders.empty() && bodies.empty()) {
        dirty = false;
        syncedChangeEpoch = Node::changeEpoch();
        syncedHierarchyEpoch = Node::hierarchyEpoch();
        return;
    }
    Bullet();
    // Only a node leaving for another scene hands colliders over; only a re-parenting or a
    // body coming or going can change which body holds which collider. A frame in which
    // things merely move, appear or vanish reads just those colliders.
    if (syncedSceneMoveEpoch != Node::sceneMoveEpoch()) {
        HandOverStrays();
        syncedSceneMoveEpoch = Node::sceneMoveEpoch();
    }
    if (atStep) SyncRagdolls();
    if (syncedHierarchyEpoch != Node::hierarchyEpoch() || syncedAttachEpoch != attachEpoch) {
        // The index must be fresh before SyncAttachment, which looks bodies up in it. This pass
        // also comes before the pending list is taken, so colliders it queues for a changed body
        // are built in this same sync.
        IndexBodies();
        for (auto& cp : colliders) SyncAttachment(*cp);
        syncedAttachEpoch = attachEpoch;
    }
    // A build may queue nothing new; the list is taken first all the same.
    std::vector<ColliderProxy*> due;
    // Swapping empties the member list, so whatever is queued during the passes below waits for
    // the next sync and cannot disturb the loops over due.
    due.swap(pendingColliders);
    // The flag is cleared for removed colliders too. RecordStepPoses frees a retired proxy only
    // when it is no longer queued, which keeps the raw pointers in this list valid until here.
    for (ColliderProxy* cp : due) cp->queued = false;
    std::erase_if(due, [](const ColliderProxy* cp) { return cp->collider == nullptr; });
    // Order matters: a collider must know its body before SyncCollider builds it, and SyncCollider
    // leaves needsRebuild, groupChanged and childMoved on the body for SyncBody to act on
    // afterwards.
    for (ColliderProxy* cp : due) SyncAttachment(*cp);
    for (ColliderProxy* cp : due) SyncCollider(*cp);
    // Between steps (a query), only the bodies that moved or changed are read: the rest are
    // as the last sync left them.
    const bool everyBody = atStep || !FramePaths::lean();
    for (auto& bp : bodies)
        if (everyBody || BodyChanged(*bp)) SyncBody(*bp, atStep);
    // A compound merely points at its child shapes, so replaced shapes are held until the bodies
    // have been through SyncBody.
    retiredShapes.clear();
    // RebuildBody detaches a body's joints, so joints are built after the body loop.
    if (atStep) BuildJoints();
    dirty = false;
    syncedChangeEpoch = Node::changeEpoch();
    syncedHierarchyEpoch = Node::hierarchyEpoch();
}

void PhysicsWorld::Impl::HandOverStrays() {
    // A node moved into another scene (kept across loads) takes its colliders and body along.
    std::vector<Collider*> strayColliders;
    // Strays are gathered before any is removed, so the removals below do not happen while these
    // lists are being walked. A component whose node has no scene, or whose new scene has no
    // physics world, is removed here and added nowhere.
    for (auto& cp : colliders)
        if (cp->collider->node().scene() != &scene) strayColliders.push_back(cp->collider);
    std::vector<Rigidbody*> strayBodies;
    for (auto& bp : bodies)
        if (bp->rigidbody->node().scene() != &scene) strayBodies.push_back(bp->rigidbody);
    for (Rigidbody* rb : strayBodies) {
        RemoveBody(*rb);
        if (Scene* other = rb->node().scene())
            if (PhysicsWorld* w = PhysicsWorld::Of(*other)) w->Add(*rb);
    }
    for (Collider* c : strayColliders) {
        RemoveCollider(*c);
        if (Scene* other = c->node().scene())
            if (PhysicsWorld* w = PhysicsWorld::Of(*other)) w->Add(*c);
    }
}

// --- colliders ----------------------------------------------------------------------------

void PhysicsWorld::Impl::IndexBodies() {
    bodyOfNode.clear();
    // Registration order: of two bodies on one node, the first stays.
    for (auto& bp : bodies) bodyOfNode.emplace(&bp->rigidbody->node(), bp.get());
}

BodyProxy* PhysicsWorld::Impl::FindAttachedBody(const Collider& c) const {
    if (bodyOfNode.empty()) return nullptr;
    // The search starts at the collider's own node and stops at the nearest body. With bodies on
    // both a parent and a grandparent, the collider belongs to the parent's.
    for (const Node* n = &c.node(); n; n = n->parent()) {
        const auto found = bodyOfNode.find(n);
        if (found != bodyOfNode.end()) return found->second;
    }
    return nullptr;
}

void PhysicsWorld::Impl::SyncAttachment(ColliderProxy& cp) {
    // The cached answer holds only while no body has come or gone and no node has been re-parented
    // since it was found; either epoch moving on forces a new search.
    if (cp.attachKnown && cp.attachEpoch == attachEpoch && cp.hierarchyEpoch == Node::hierarchyEpoch()) return;
    BodyProxy* found = FindAttachedBody(*cp.collider);
    cp.attachKnown = true;
    cp.attachEpoch = attachEpoch;
    cp.hierarchyEpoch = Node::hierarchyEpoch();
    if (found == cp.body) return;
    // Must run before cp.body changes: DetachCollider uses the old value to find the body whose
    // solids list holds this collider, and to decide whether a standing collider should wake its
    // neighbours.
    DetachCollider(cp);
    cp.body = found;
    cp.needsBuild = true;
    cp.Queue();
}

void PhysicsWorld::Impl::SyncCollider(ColliderProxy& cp) {
    Node& node = cp.collider->node();
    const bool moved = !cp.synced || node.transformVersion() != cp.nodeVersion;
    // Most colliders of a level stand still: nothing to read at a step either.
    if (!moved && !cp.changed && !cp.needsBuild && cp.layer == node.layer()) return;

    const ShapeGeometry g = cp.collider->WorldGeometry();
    // Leaves before anything is recorded, so the old geometry and node version stay and the
    // collider is read again on its next visit.
    if (!Usable(g)) return;
    const bool trigger = cp.collider->isTrigger();
    const int layer = node.layer();
    if (!cp.shape || !SizeOf(g).SameAs(cp.shapeSize) || trigger != cp.trigger) cp.needsBuild = true;
    const bool layerChanged = layer != cp.layer;
    // Compared with the geometry of the last sync, so this has to come before cp.geometry is
    // overwritten.
    const bool poseChanged = !(g.center == cp.geometry.center) || !(g.rotation == cp.geometry.rotation);
    cp.geometry = g;
    cp.trigger = trigger;
    cp.layer = layer;
    cp.nodeVersion = node.transformVersion();
    cp.synced = true;
    cp.changed = false;
    if (cp.body) cp.body->childMoved = true;
    // The flag keeps a collider in the list once, however many syncs happen between two steps.
    if (!cp.movedSinceStep) {
        cp.movedSinceStep = true;
        movedSinceStep.push_back(&cp);
    }

    if (cp.needsBuild) {
        BuildCollider(cp);
        return;
    }
    if (cp.ownInWorld) {
        if (poseChanged) {
            cp.own->setWorldTransform(detail::ShapeTransform(g));
            // The broadphase does not notice a new transform by itself; without this, queries and
            // contacts would still find the collider at its old bounds.
            world->updateSingleAabb(cp.own.get());
            if (!cp.body && !cp.trigger) WakeBodiesNear(*cp.own);
        }
        if (layerChanged) cp.own->getBroadphaseHandle()->m_collisionFilterGroup = LayerGroup(layer);
    } else if (layerChanged && cp.body && cp.body->inWorld) {
        // A solid collider inside a compound has no filter group of its own. SyncBody combines the
        // layers of all the body's solids again.
        cp.body->groupChanged = true;
    }
}

// Takes the collider out of the world and out of its body's solids, but leaves cp.body set. The
// result is the body whose built compound still holds the shape, or null: a solid added since the
// last rebuild has childIndex -1, so no compound refers to it yet.
BodyProxy* PhysicsWorld::Impl::DetachCollider(ColliderProxy& cp) {
    RemoveOwnObject(cp);
    if (!cp.body) return nullptr;
    BodyProxy* bp = cp.body;
    const bool wasChild = cp.childIndex >= 0;
    if (std::erase(bp->solids, &cp) > 0) bp->needsRebuild = true;
    cp.childIndex = -1;
    return wasChild ? bp : nullptr;
}

void PhysicsWorld::Impl::RemoveOwnObject(ColliderProxy& cp) {
    if (!cp.ownInWorld) return;
    // Bodies asleep against a solid standing collider must wake when it goes, or they would hang
    // in the air. This happens while the object still has its broadphase proxy.
    if (!cp.body && !cp.trigger) WakeBodiesNear(*cp.own);
    LeaveWorld(cp);
}

// A collider standing on its own (no body) joins only Bullet's broadphase, not its list of
// objects: every step walks that list (bounds, islands, kinematic state), and a level's
// thousands of walls would cost every step for nothing. Rays, sweeps, contacts and the
// simulation meet them through the broadphase all the same.
void PhysicsWorld::Impl::EnterWorld(ColliderProxy& cp, int group) {
    btCollisionObject& o = *cp.own;
    cp.ownInWorld = true;
    // Remembered so that LeaveWorld undoes the same kind of entry, whatever cp.body says by then.
    cp.ownStanding = cp.body == nullptr;
    if (!cp.ownStanding) {
        world->addCollisionObject(&o, group, -1);
        return;
    }
    btVector3 min, max;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), min, max);
    o.setBroadphaseHandle(world->getBroadphase()->createProxy(min, max, o.getCollisionShape()->getShapeType(), &o,
                                                              group, -1, world->getDispatcher()));
}

void PhysicsWorld::Impl::LeaveWorld(ColliderProxy& cp) {
    btCollisionObject& o = *cp.own;
    cp.ownInWorld = false;
    if (!cp.ownStanding) {
        world->removeCollisionObject(&o);
        return;
    }
    if (btBroadphaseProxy* proxy = o.getBroadphaseHandle()) {
        // The same order as Bullet's own removeCollisionObject: first the contact data cached in
        // the pairs, then the proxy those pairs refer to.
        world->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(proxy, world->getDispatcher());
        world->getBroadphase()->destroyProxy(proxy, world->getDispatcher());
        o.setBroadphaseHandle(nullptr);
    }
}

// A solid collider with a body gets no collision object; it joins the body's solids and
// RebuildBody puts its shape into the compound. Standing colliders and triggers get an object of
// their own. Detaching first keeps a collider from appearing twice in solids.
void PhysicsWorld::Impl::BuildCollider(ColliderProxy& cp) {
    cp.needsBuild = false;
    BodyProxy* previousBody = DetachCollider(cp);
    const ShapeSize size = SizeOf(cp.geometry);
    if (!cp.shape || !size.SameAs(cp.shapeSize)) {
        // A body's compound may still hold the old shape until the body is rebuilt below.
        if (cp.shape && previousBody) retiredShapes.push_back(std::move(cp.shape));
        cp.shape = MakeShape(size);
        cp.shapeSize = size;
    }
    if (cp.body && !cp.trigger) {
        cp.body->solids.push_back(&cp);
        cp.body->needsRebuild = true;
        return;
    }
    // A static collider, or a trigger (which follows its body as a separate object).
    if (!cp.own) cp.own = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *cp.own;
    o.setCollisionShape(cp.shape.get());
    o.setWorldTransform(detail::ShapeTransform(cp.geometry));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    int flags = cp.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (cp.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    // Forced, because setActivationState refuses to replace DISABLE_DEACTIVATION. The object is
    // reused, so one that followed a body as a trigger may later stand alone.
    o.forceActivationState(cp.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    o.setFriction(kFriction);
    o.setRestitution(0);
    cp.ownRecord.body = cp.body;
    cp.ownRecord.colliders = {&cp};
    cp.ownRecord.isBody = false;
    // Bullet keeps this bare pointer, and it leads from a hit back to the collider. The record
    // lives in the proxy, so the proxy must not move in memory while the object is in use.
    o.setUserPointer(&cp.ownRecord);
    EnterWorld(cp, LayerGroup(cp.layer));
    if (!cp.body && !cp.trigger) WakeBodiesNear(o);
}

// --- bodies -------------------------------------------------------------------------------

btTransform PhysicsWorld::Impl::BodyFrame(const BodyProxy& bp) const {
    // Bullet puts a body's origin at its centre of mass, while the node's origin may be elsewhere.
    // An unrotated node at (5, 0, 0) with comOffset (0, 1, 0) gives a body at (5, 1, 0);
    // WriteBackBodies does the reverse.
    const Node& node = bp.rigidbody->node();
    Quaternion rotation = node.rotation();
    return ToBt(node.position() + rotation * bp.comOffset, rotation);
}

// Mass, drag and the other settings are not looked at here, so a change to them alone takes effect
// at the next step and not in a query.
bool PhysicsWorld::Impl::BodyChanged(const BodyProxy& bp) {
    return bp.needsRebuild || bp.groupChanged || bp.childMoved || bp.rigidbody->node().transformVersion() != bp.nodeVersion;
}

void PhysicsWorld::Impl::SyncBody(BodyProxy& bp, bool atStep) {
    bp.childMoved = false;
    Rigidbody& rb = *bp.rigidbody;
    if (!FinitePose(rb.node())) return;
    if (atStep) {
        const BodyParams p = ParamsOf(rb);
        const BodyParams& a = bp.applied;
        // These three decide mass, inertia, flags and gravity, which are set up together in
        // RebuildBody. Drag can be changed on the live body below without rebuilding it.
        if (p.mass != a.mass || p.kinematic != a.kinematic || p.gravity != a.gravity) bp.needsRebuild = true;
        if (!bp.needsRebuild && bp.inWorld && (p.drag != a.drag || p.angularDrag != a.angularDrag)) {
            bp.body->setDamping(DampingOf(p.drag), DampingOf(p.angularDrag));
            bp.applied.drag = p.drag;
            bp.applied.angularDrag = p.angularDrag;
        }
    }
    if (bp.needsRebuild) {
        RebuildBody(bp);
    } else {
        if (rb.node().transformVersion() != bp.nodeVersion) PlaceBody(bp);
        UpdateChildren(bp);
        if (bp.groupChanged) {
            int group = 0;
            for (ColliderProxy* cp : bp.solids) group |= LayerGroup(cp->layer);
            bp.body->getBroadphaseHandle()->m_collisionFilterGroup = group;
            bp.groupChanged = false;
        }
    }
    // Comes after a possible rebuild, which may zero the velocities. A query leaves the pending
    // values waiting for the step.
    if (atStep) ApplyPending(bp);
}

void PhysicsWorld::Impl::RebuildBody(BodyProxy& bp) {
    btDiscreteDynamicsWorld& w = Bullet();
    DetachJoints(bp);
    // Read before the body leaves the world. A body that was dynamic and stays so keeps its
    // velocity through the rebuild; others start from rest.
    const bool wasDynamic = bp.IsDynamic();
    if (bp.inWorld) {
        // Bullet sorts bodies into moving and static when they are added, so mass and flags are
        // changed while the body is out of the world.
        w.removeRigidBody(bp.body.get());
        bp.inWorld = false;
    }
    Rigidbody& rb = *bp.rigidbody;
    const Node& node = rb.node();
    const BodyParams p = ParamsOf(rb);

    // The centre of mass of the solid colliders, each weighted by its volume.
    const Vector3 nodePosition = node.position();
    const Quaternion toNode = node.rotation().Inverse();
    float total = 0;
    Vector3 weighted;
    // Centres are turned into the node's unscaled frame and averaged by volume: volume 1 at x = 0
    // and volume 3 at x = 2 give 6 / 4 = 1.5. The tiny minimum keeps flat boxes, whose volume is
    // 0, from causing a division by zero.
    for (ColliderProxy* cp : bp.solids) {
        float v = std::max(Volume(cp->geometry), 1e-9f);
        weighted += (toNode * (cp->geometry.center - nodePosition)) * v;
        total += v;
    }
    bp.comOffset = total > 0 ? weighted / total : Vector3::zero();
    const btTransform frame = BodyFrame(bp);
    const btTransform toBody = frame.inverse();

    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(bp.solids.size()));
    int group = 0;
    for (std::size_t i = 0; i < bp.solids.size(); ++i) {
        ColliderProxy* cp = bp.solids[i];
        // The index in solids is also the child index in the compound; UpdateChildren relies on
        // the two matching.
        cp->childIndex = static_cast<int>(i);
        cp->childLocal = toBody * detail::ShapeTransform(cp->geometry);
        compound->addChildShape(cp->childLocal, cp->shape.get());
        group |= LayerGroup(cp->layer);
    }
    bp.record.colliders = bp.solids;
    btCollisionShape* shape = compound.get();
    // A body without solid colliders still needs a shape for Bullet to give it inertia. The small
    // sphere touches nothing: its group is 0 and contact response is switched off below.
    if (bp.solids.empty()) {
        if (!bp.placeholder) bp.placeholder = std::make_unique<btSphereShape>(0.05f);
        shape = bp.placeholder.get();
    }

    // Mass 0 means immovable to Bullet, which is what a kinematic body needs. A dynamic body is
    // kept at 0.001 or more so that it never turns static by accident.
    const float mass = p.kinematic ? 0.0f : std::max(p.mass, 0.001f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    if (!bp.body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        bp.body = std::make_unique<btRigidBody>(info);
        bp.body->setUserPointer(&bp.record);
    } else {
        bp.body->setCollisionShape(shape);
        bp.body->setMassProps(mass, inertia);
    }
    btRigidBody& body = *bp.body;
    body.setFriction(kFriction);
    body.setRestitution(0);
    // Bullet marks a body with mass 0 as static by itself; that mark is cleared so a kinematic
    // body is kinematic only. The no-contact flag is cleared as well, since the body may have
    // gained its first collider.
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                                             btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (p.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (bp.solids.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags(flags);
    // The flag stops Bullet from giving the body the world's gravity when it is added.
    body.setFlags(p.gravity ? (body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY) : (body.getFlags() | BT_DISABLE_WORLD_GRAVITY));
    body.setDamping(DampingOf(p.drag), DampingOf(p.angularDrag));
    body.setCenterOfMassTransform(frame);
    if (!wasDynamic || p.kinematic) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    }
    body.clearForces();
    if (p.kinematic) {
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
    }
    // Continuous collision for fast dynamic bodies, sized to their thinnest collider.
    float thinnest = 0;
    for (ColliderProxy* cp : bp.solids)
        thinnest = thinnest == 0 ? cp->geometry.SmallestHalfWidth() : std::min(thinnest, cp->geometry.SmallestHalfWidth());
    // Sweeping starts once a step moves the body further than its thinnest half-width; 0 turns it
    // off. A half-width of 0.5 gives a threshold of 0.5 and a swept sphere of radius 0.4.
    body.setCcdMotionThreshold(p.kinematic ? 0.0f : thinnest);
    body.setCcdSweptSphereRadius(thinnest * 0.8f);
    body.updateInertiaTensor();
    w.addRigidBody(&body, group, -1);
    body.setGravity(p.gravity && !p.kinematic ? w.getGravity() : btVector3(0, 0, 0));
    // The previous compound is freed here, after the body has been given its new shape.
    bp.compound = std::move(compound);
    bp.inWorld = true;
    ++bp.generation;
    bp.needsRebuild = false;
    bp.groupChanged = false;
    bp.applied = p;
    // Records the pose just used, so the next sync does not take it for a new move.
    bp.nodeVersion = node.transformVersion();
    WakeBodiesNear(body);
}

void PhysicsWorld::Impl::PlaceBody(BodyProxy& bp) {
    bp.nodeVersion = bp.rigidbody->node().transformVersion();
    if (!bp.inWorld) return;
    const btTransform frame = BodyFrame(bp);
    btRigidBody& body = *bp.body;
    if (bp.applied.kinematic) {
        // Bullet takes a kinematic body's velocity from its move since the last step.
        body.setWorldTransform(frame);
    } else {
        // A moved node teleports its dynamic body. The velocity is kept, and the body is woken
        // because a sleeping one would stay at the new place without falling.
        body.setCenterOfMassTransform(frame);
        body.activate(true);
    }
    world->updateSingleAabb(&body);
}

void PhysicsWorld::Impl::UpdateChildren(BodyProxy& bp) {
    if (!bp.inWorld || bp.solids.empty()) return;
    // Colliders that moved along with the node keep the same local pose and are skipped below. For
    // the others only the child transform changes: comOffset and inertia stay as the last rebuild
    // set them.
    const btTransform toBody = BodyFrame(bp).inverse();
    bool changed = false;
    for (ColliderProxy* cp : bp.solids) {
        if (cp->childIndex < 0) continue;
        btTransform local = toBody * detail::ShapeTransform(cp->geometry);
        if (NearlySame(local, cp->childLocal)) continue;
        cp->childLocal = local;
        // False puts off the compound's bounds, which are recalculated once after the loop.
        bp.compound->updateChildTransform(cp->childIndex, local, false);
        changed = true;
    }
    if (!changed) return;
    bp.compound->recalculateLocalAabb();
    world->updateSingleAabb(bp.body.get());
}

void PhysicsWorld::Impl::ApplyPending(BodyProxy& bp) {
    if (bp.IsDynamic()) {
        btRigidBody& body = *bp.body;
        // Velocities are set first so that impulses add to them: velocity 2 with an impulse of 3
        // on mass 1.5 ends at 2 + 3 / 1.5 = 4.
        if (bp.pendingVelocity) body.setLinearVelocity(ToBt(*bp.pendingVelocity));
        if (bp.pendingAngularVelocity) body.setAngularVelocity(ToBt(*bp.pendingAngularVelocity));
        if (bp.pendingImpulse.sqrMagnitude() > 0) body.applyCentralImpulse(ToBt(bp.pendingImpulse));
        if (bp.pendingAngularImpulse.sqrMagnitude() > 0) body.applyTorqueImpulse(ToBt(bp.pendingAngularImpulse));
        if (bp.pendingVelocity || bp.pendingAngularVelocity || bp.pendingImpulse.sqrMagnitude() > 0 ||
            bp.pendingAngularImpulse.sqrMagnitude() > 0)
            body.activate(true);
    }
    // Cleared for non-dynamic bodies too, so nothing saved up while kinematic bursts out when the
    // body turns dynamic.
    bp.pendingVelocity.reset();
    bp.pendingAngularVelocity.reset();
    bp.pendingImpulse = Vector3::zero();
    bp.pendingAngularImpulse = Vector3::zero();
}

// --- after the step -----------------------------------------------------------------------

void PhysicsWorld::Impl::WriteBackBodies() {
    std::vector<std::pair<int, BodyProxy*>> moving;
    for (auto& bp : bodies)
        if (bp->IsDynamic() && bp->body->isActive()) moving.push_back({Depth(bp->rigidbody->node()), bp.get()});
    // Parents first, so a child bone's world pose is written over its parent's final pose.
    std::stable_sort(moving.begin(), moving.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [depth, bp] : moving) {
        const btTransform& t = bp->body->getWorldTransform();
        // A pose that is not finite is not written, and the node keeps the last one it had.
        if (!Finite(FromBt(t.getOrigin())) || !Finite(FromBt(t.getRotation()))) continue;
        const Quaternion rotation = FromBt(t.getRotation()).normalized();
        Node& node = bp->rigidbody->node();
        node.SetRotation(rotation);
        // Undoes BodyFrame: a centre of mass at (5, 1, 0) with offset (0, 1, 0) and no rotation
        // puts the node at (5, 0, 0).
        node.SetPosition(FromBt(t.getOrigin()) - rotation * bp->comOffset);
    }
    // Versions are read after all writes, because moving a parent also moves the nodes below it.
    // Without this the next sync would take these writes for moves by the scene and place every
    // body again.
    for (auto& [depth, bp] : moving) bp->nodeVersion = bp->rigidbody->node().transformVersion();
}

void PhysicsWorld::Impl::RecordStepPoses() {
    for (ColliderProxy* cp : movedSinceStep) {
        cp->movedSinceStep = false;
        // The proxy of a removed collider can still be in the list; it gets no step pose.
        if (!cp->collider) continue;
        cp->hasStepPose = true;
        cp->stepCenter = cp->geometry.center;
        cp->stepRotation = cp->geometry.rotation;
    }
    movedSinceStep.clear();
    // Retired proxies are freed after movedSinceStep has let go of its raw pointers. Those still
    // queued stay until a sync has taken them off the pending list.
    std::erase_if(retiredColliders, [](const auto& cp) { return !cp->queued; });
}

}  // namespace hm
