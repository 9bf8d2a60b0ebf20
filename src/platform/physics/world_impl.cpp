// PhysicsWorld::Impl: making the Bullet world, registering and removing proxies, and the small
// rules every part of the world shares (which objects may touch, which collider a point is on).
#include <algorithm>

#include "platform/core/node.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/world_impl.hpp"

namespace hm {
namespace detail {

// The tolerance is relative above 1 and absolute below it: a size of 100 may differ by 0.0001, a
// size of 0.5 by 0.000001. This way rounding in the node's scale need not count as a new size.
bool ShapeSize::SameAs(const ShapeSize& o) const {
    auto near = [](float a, float b) { return std::fabs(a - b) <= 1e-6f * std::max(1.0f, std::fabs(a)); };
    return kind == o.kind && axis == o.axis && near(halfExtents.x, o.halfExtents.x) &&
           near(halfExtents.y, o.halfExtents.y) && near(halfExtents.z, o.halfExtents.z) && near(radius, o.radius) &&
           near(halfSegment, o.halfSegment);
}

// Its own object comes first, because a trigger can have a body and still own its object. A null
// result means nothing of it is in Bullet, and the sweep skips such a collider.
const ObjectRecord* ColliderProxy::Record() const {
    if (ownInWorld) return &ownRecord;
    if (childIndex >= 0 && body && body->inWorld) return &body->record;
    return nullptr;
}

// The cast relies on each object's user pointer being either null or an ObjectRecord.
const ObjectRecord* RecordOf(const btCollisionObject* object) {
    return object ? static_cast<const ObjectRecord*>(object->getUserPointer()) : nullptr;
}

const ObjectRecord* RecordOf(const btBroadphaseProxy* proxy) {
    return RecordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

bool ObjectsMayTouch(const ObjectRecord& a, const ObjectRecord& b) {
    // A body without solid colliders has only its placeholder shape, which must not touch
    // anything.
    if (a.colliders.empty() || b.colliders.empty()) return false;
    if (!a.body && !b.body) return false;
    if (a.body == b.body) return false;
    // Group 0 means no group, so two ungrouped bodies still touch.
    if (a.body && b.body && a.body->ignoreGroup != 0 && a.body->ignoreGroup == b.body->ignoreGroup) return false;
    return true;
}

// Applies the object rules to two single colliders; sweeps and manifolds ask this once they know
// which child was hit.
bool CollidersMayTouch(const ColliderProxy& a, const ColliderProxy& b) {
    if (&a == &b) return false;
    if (!a.body && !b.body) return false;
    if (a.body == b.body) return false;
    if (a.body && b.body && a.body->ignoreGroup != 0 && a.body->ignoreGroup == b.body->ignoreGroup) return false;
    return true;
}

ColliderProxy* ColliderAt(const ObjectRecord* record, int index) {
    if (!record || record->colliders.empty()) return nullptr;
    // With one collider there is no choice to make, so the index is ignored, even -1.
    if (!record->isBody || record->colliders.size() == 1) return record->colliders.front();
    if (index < 0 || static_cast<std::size_t>(index) >= record->colliders.size()) return nullptr;
    return record->colliders[static_cast<std::size_t>(index)];
}

btTransform ShapeTransform(const ShapeGeometry& g) { return ToBt(g.center, g.rotation); }

namespace {

bool AnimatedRagdollPart(const ObjectRecord& record) {
    return record.body && record.body->ignoreGroup != 0 && !record.body->IsDynamic();
}

}  // namespace

// Two characters' bones while their animators run follow their animations, whatever they
// touch: pairing them would only fill memory (a hundred guards in one spot made 700 MB of
// contact pairs). A bone that falls as a ragdoll pairs with everything again.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    const ObjectRecord* ra = RecordOf(a);
    const ObjectRecord* rb = RecordOf(b);
    return ra && rb && ObjectsMayTouch(*ra, *rb) && !(AnimatedRagdollPart(*ra) && AnimatedRagdollPart(*rb));
}

}  // namespace detail

using detail::BodyProxy;
using detail::ColliderProxy;

PhysicsWorld::Impl::Impl(PhysicsWorld& owner_, Scene& scene_) : owner(owner_), scene(scene_) {}

// Objects leave Bullet in order of dependence: constraints before the bodies they join, then the
// colliders' own objects. The proxies are freed in that order too, so a compound goes before the
// child shapes it points at.
PhysicsWorld::Impl::~Impl() {
    if (world) {
        for (auto& joint : joints)
            if (joint->constraint) world->removeConstraint(joint->constraint.get());
        for (auto& bp : bodies)
            if (bp->inWorld) world->removeRigidBody(bp->body.get());
        for (auto& cp : colliders)
            if (cp->ownInWorld) LeaveWorld(*cp);
    }
    // Components that outlive their scene's world must not reach back into it.
    for (auto& cp : colliders) {
        // The node holds a plain pointer to this proxy and would call it on its next move after it
        // was freed.
        cp->collider->node().RemoveWatcher(cp.get());
        cp->collider->world_ = nullptr;
        cp->collider->proxy_ = nullptr;
    }
    for (auto& bp : bodies) {
        bp->rigidbody->world_ = nullptr;
        bp->rigidbody->proxy_ = nullptr;
    }
    joints.clear();
    bodies.clear();
    colliders.clear();
}

// Creates the parts in the order they need each other, as the world keeps pointers to the
// dispatcher, broadphase and solver. Later calls return the same world.
btDiscreteDynamicsWorld& PhysicsWorld::Impl::Bullet() {
    if (!world) {
        configuration = std::make_unique<btDefaultCollisionConfiguration>();
        dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
        broadphase = std::make_unique<btDbvtBroadphase>();
        // Set before any object is added, so that no pair gets past the filter.
        broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
        solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                          configuration.get());
        world->setGravity(ToBt(owner.gravity()));
        // We move static objects ourselves and update their bounds then.
        world->setForceUpdateAllAabbs(false);
    }
    return *world;
}

void PhysicsWorld::Impl::AddCollider(Collider& c) {
    if (c.proxy_) return;
    auto cp = std::make_unique<ColliderProxy>();
    cp->collider = &c;
    // Bodies draw from the same counter and numbers are not reused, so a pair key cannot come to
    // mean a later collider.
    cp->order = nextOrder++;
    // Its first move is swept from where it stood when it was switched on (a bullet fired
    // during a frame moves in the next step already).
    const ShapeGeometry start = c.WorldGeometry();
    cp->hasStepPose = true;
    cp->stepCenter = start.center;
    cp->stepRotation = start.rotation;
    c.world_ = &owner;
    c.proxy_ = cp.get();
    // Queue does nothing while pending is null, so the list must be set first.
    cp->pending = &pendingColliders;
    cp->Queue();
    c.node().AddWatcher(cp.get());
    cp->index = colliders.size();
    colliders.push_back(std::move(cp));
    dirty = true;
}

void PhysicsWorld::Impl::RemoveCollider(Collider& c) {
    ColliderProxy* cp = c.proxy_;
    if (!cp) return;
    // A body that is going away itself (its scene unloading, its node destroyed) is not
    // rebuilt for each of its colliders leaving first: it leaves the world at once, so that
    // nothing meets the shapes going away, and is gone when its own turn comes.
    if (detail::BodyProxy* bp = DetachCollider(*cp)) {
        if (!bp->rigidbody->IsDestroyed()) {
            RebuildBody(*bp);
        } else if (bp->inWorld) {
            DetachJoints(*bp);
            world->removeRigidBody(bp->body.get());
            bp->inWorld = false;
        }
    }
    c.node().RemoveWatcher(cp);
    c.proxy_ = nullptr;
    c.world_ = nullptr;
    const std::size_t at = cp->index;
    if (at != colliders.size() - 1) {
        std::swap(colliders[at], colliders.back());
        colliders[at]->index = at;
    }
    if (cp->queued || cp->movedSinceStep) {
        cp->collider = nullptr;
        retiredColliders.push_back(std::move(colliders.back()));
    }
    colliders.pop_back();
    dirty = true;
}

// Only registers the body: inWorld stays false and nothing enters Bullet here.
void PhysicsWorld::Impl::AddBody(Rigidbody& rb) {
    if (rb.proxy_) return;
    auto bp = std::make_unique<BodyProxy>();
    bp->rigidbody = &rb;
    bp->order = nextOrder++;
    bp->record.isBody = true;
    bp->record.body = bp.get();
    rb.world_ = &owner;
    rb.proxy_ = bp.get();
    bodies.push_back(std::move(bp));
    ++attachEpoch;
    dirty = true;
}

void PhysicsWorld::Impl::RemoveBody(Rigidbody& rb) {
    BodyProxy* bp = rb.proxy_;
    if (!bp) return;
    // Joints go first because their constraints refer to the Bullet body that is freed below.
    DetachJoints(*bp);
    if (bp->inWorld) {
        // Sleeping bodies that rest on this one would otherwise hang in place once it is gone.
        WakeBodiesNear(*bp->body);
        world->removeRigidBody(bp->body.get());
        bp->inWorld = false;
    }
    // Its colliders fall back to being static, or join another body, at the next sync.
    for (auto& cp : colliders) {
        if (cp->body != bp) continue;
        // A trigger riding on the body owns an object whose record may name that body, so it is
        // taken out as well.
        RemoveOwnObject(*cp);
        cp->childIndex = -1;
        cp->body = nullptr;
        cp->attachKnown = false;
        cp->needsBuild = true;
        cp->Queue();
    }
    bp->solids.clear();
    bp->record.colliders.clear();
    rb.proxy_ = nullptr;
    rb.world_ = nullptr;
    // This frees the proxy together with its Bullet body, so it has to follow every use of bp
    // above.
    std::erase_if(bodies, [bp](const std::unique_ptr<BodyProxy>& p) { return p.get() == bp; });
    ++attachEpoch;
    dirty = true;
}

// Compares bounding boxes rather than contacts, so it may wake a body that was merely close. Boxes
// 0.04 apart overlap once the slack is added; boxes 0.06 apart do not.
void PhysicsWorld::Impl::WakeBodiesNear(const btCollisionObject& object) {
    btVector3 min, max;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    const btVector3 slack(0.05f, 0.05f, 0.05f);
    for (auto& bp : bodies) {
        // IsDynamic is false for a body outside the world, which also keeps the code below from
        // using a Bullet body not yet made.
        if (!bp->IsDynamic() || bp->body.get() == &object) continue;
        btVector3 bmin, bmax;
        bp->body->getAabb(bmin, bmax);
        if (TestAabbAgainstAabb2(min - slack, max + slack, bmin, bmax)) bp->body->activate(true);
    }
}

}  // namespace hm
