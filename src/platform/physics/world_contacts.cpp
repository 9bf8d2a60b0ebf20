// Contacts: which pairs touch after a step (Bullet's contact manifolds, plus sweeps of what was
// moved by its transform), which of them began touching, and calling the components.
#include <algorithm>

#include "platform/core/node.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/collision.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/world_impl.hpp"

namespace hm {

using detail::ColliderProxy;
using detail::ObjectRecord;

namespace {

// Closer than this counts as touching. A pair stays in contact while Bullet keeps a contact
// point for it (up to its contact breaking distance), so resting bodies do not flicker.
constexpr float kTouchDistance = 0.01f;

// Every object a moving shape meets on its way, not only the nearest.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    struct Hit {
        ColliderProxy* other;
        float fraction;
        Vector3 point;
        Vector3 normal;  // towards the moving shape
    };

    SweepCallback(const ColliderProxy& mover_, const ObjectRecord& self_) : mover(mover_), self(self_) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ObjectRecord* record = detail::RecordOf(proxy);
        return record && record != &self && detail::ObjectsMayTouch(self, *record);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const ObjectRecord* record = detail::RecordOf(result.m_hitCollisionObject);
        int index = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        ColliderProxy* other = detail::ColliderAt(record, index);
        if (other && detail::CollidersMayTouch(mover, *other)) {
            btVector3 normal = normalInWorldSpace
                                   ? result.m_hitNormalLocal
                                   : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
            hits.push_back({other, static_cast<float>(result.m_hitFraction), FromBt(result.m_hitPointLocal),
                            FromBt(normal).normalized()});
        }
        return m_closestHitFraction;  // unchanged: keep collecting
    }

    const ColliderProxy& mover;
    const ObjectRecord& self;
    std::vector<Hit> hits;
};

bool Live(const Collider* c) { return c && !c->IsDestroyed() && c->isActiveAndEnabled(); }

void CollectReceivers(Node& node, std::vector<Ref<Component>>& out) {
    for (const auto& c : node.components()) out.emplace_back(c.get());
}

// Calls the contact hook on the components of `self`'s node (and of its body's node, when the
// body sits higher up). Returns false once either collider is gone, so nothing more is said.
bool DeliverTo(Collider& self, Collider& other, bool trigger, Vector3 point, Vector3 normal) {
    std::vector<Ref<Component>> receivers;
    CollectReceivers(self.node(), receivers);
    if (Rigidbody* body = self.attachedRigidbody(); body && &body->node() != &self.node())
        CollectReceivers(body->node(), receivers);
    Collision collision;
    collision.collider = &other;
    collision.node = &other.node();
    collision.rigidbody = other.attachedRigidbody();
    collision.layer = other.layer();
    collision.point = point;
    collision.normal = normal;
    for (auto& ref : receivers) {
        if (!Live(&self) || !Live(&other)) return false;
        Component* c = ref.Get();
        if (!c || c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
        if (trigger) c->OnTriggerEnter(other);
        else c->OnCollisionEnter(collision);
    }
    return Live(&self) && Live(&other);
}

}  // namespace

void PhysicsWorld::Impl::SweepMovedColliders() {
    // A collider that did not move since the last step has nothing to sweep. Contacts may
    // end colliders; the list is only read here, and their removal takes them off it.
    for (std::size_t i = 0; i < movedSinceStep.size(); ++i) {
        ColliderProxy& cp = *movedSinceStep[i];
        if (!cp.collider) continue;  // removed since it moved
        if (!cp.hasStepPose || !cp.shape) continue;
        const ObjectRecord* self = cp.Record();
        if (!self) continue;
        // A move shorter than the shape's own half width cannot jump over anything.
        const float moved = (cp.geometry.center - cp.stepCenter).magnitude();
        if (moved <= cp.geometry.SmallestHalfWidth()) continue;
        SweepCallback sweep(cp, *self);
        world->convexSweepTest(cp.shape.get(), ToBt(cp.stepCenter, cp.stepRotation), detail::ShapeTransform(cp.geometry),
                               sweep, 0);
        for (const auto& hit : sweep.hits) NoteContact(&cp, hit.other, true, hit.fraction, 0, hit.point, hit.normal);
    }
}

void PhysicsWorld::Impl::GatherManifolds() {
    const int count = dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
        if (manifold->getNumContacts() == 0) continue;
        const ObjectRecord* ra = detail::RecordOf(manifold->getBody0());
        const ObjectRecord* rb = detail::RecordOf(manifold->getBody1());
        if (!ra || !rb) continue;
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            const btManifoldPoint& p = manifold->getContactPoint(j);
            ColliderProxy* a = detail::ColliderAt(ra, p.m_index0);
            ColliderProxy* b = detail::ColliderAt(rb, p.m_index1);
            if (!a || !b || !detail::CollidersMayTouch(*a, *b)) continue;
            const float distance = p.getDistance();
            const Vector3 point = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
            NoteContact(a, b, distance <= kTouchDistance, 1.0f, distance, point, FromBt(p.m_normalWorldOnB));
        }
    }
}

void PhysicsWorld::Impl::NoteContact(ColliderProxy* a, ColliderProxy* b, bool touching, float fraction, float distance,
                                     Vector3 point, Vector3 normalTowardsA) {
    if (a->order > b->order) {
        std::swap(a, b);
        normalTowardsA = -normalTowardsA;
    }
    detail::PairContact& pc = stepPairs[{a->order, b->order}];
    pc.first = a;
    pc.second = b;
    if (!touching) return;
    if (!pc.touching || fraction < pc.fraction || (fraction == pc.fraction && distance < pc.distance)) {
        pc.fraction = fraction;
        pc.distance = distance;
        pc.point = point;
        pc.normal = normalTowardsA;
    }
    pc.touching = true;
}

void PhysicsWorld::Impl::FinishContacts() {
    std::unordered_set<detail::PairKey, detail::PairKeyHash> now;
    std::vector<detail::ContactEvent> began;
    for (auto& [key, pc] : stepPairs) {
        const bool was = inContact.count(key) > 0;
        // A pair only held by Bullet's contact distance stays in contact, but never begins there.
        if (pc.touching || was) now.insert(key);
        if (!pc.touching || was) continue;
        detail::ContactEvent e;
        e.first = pc.first->collider;
        e.second = pc.second->collider;
        e.trigger = pc.first->trigger || pc.second->trigger;
        e.fraction = pc.fraction;
        e.key = key;
        e.point = pc.point;
        e.normal = pc.normal;
        began.push_back(std::move(e));
    }
    // In the order they happened during the step (a bullet meets the nearer head first).
    std::sort(began.begin(), began.end(), [](const detail::ContactEvent& x, const detail::ContactEvent& y) {
        return x.fraction != y.fraction ? x.fraction < y.fraction : x.key < y.key;
    });
    for (auto& e : began) pendingEvents.push_back(std::move(e));
    inContact = std::move(now);
    stepPairs.clear();
}

void PhysicsWorld::Impl::DeliverContacts() {
    std::vector<detail::ContactEvent> events = std::move(pendingEvents);
    pendingEvents.clear();
    for (const auto& e : events) {
        Collider* a = e.first.Get();
        Collider* b = e.second.Get();
        if (!Live(a) || !Live(b)) continue;
        if (!DeliverTo(*a, *b, e.trigger, e.point, e.normal)) continue;
        DeliverTo(*b, *a, e.trigger, e.point, -e.normal);
    }
}

}  // namespace hm
