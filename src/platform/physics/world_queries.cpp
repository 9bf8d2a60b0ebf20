// The scene queries: Bullet's broadphase finds the candidates, the exact shapes decide.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "platform/physics/collider.hpp"
#include "platform/physics/raycast_hit.hpp"
#include "platform/physics/world_impl.hpp"

namespace hm {

using detail::ColliderProxy;
using detail::ObjectRecord;

namespace {

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A destroyed collider stays in the world until the end of the frame phase, unseen. Rays ask
// this only of what they hit, so the walk does not touch every component it passes.
bool Eligible(const ColliderProxy& cp, LayerMask mask) { return (Layers::Bit(cp.layer) & mask) != 0; }
bool Gone(const ColliderProxy& cp) { return cp.collider->IsDestroyed(); }

// Bullet's bounds may end exactly on a surface, a float's width short of it: the broadphase is
// asked this much further, and the exact shapes decide.
constexpr float kBroadphaseSlack = 1e-3f;

bool GroupMayMatch(const btBroadphaseProxy* proxy, LayerMask mask) {
    return (static_cast<LayerMask>(proxy->m_collisionFilterGroup) & mask) != 0;
}

// Walks the broadphase's two trees along a ray, nearer boxes first, and offers `test` every
// collider whose box (grown by `grow`) the ray enters before `limit`. `test` shortens `limit`
// as it finds hits, so the boxes beyond the nearest hit are never opened: in a crowded level a
// sight ray stops at the first wall instead of visiting all the crates behind it.
class RayWalk {
public:
    RayWalk(Vector3 origin, Vector3 direction, float grow) : origin_(ToBt(origin)), grow_(grow, grow, grow) {
        for (int i = 0; i < 3; ++i) {
            parallel_[i] = direction[i] == 0.0f;
            inverse_[i] = parallel_[i] ? 0.0f : 1.0f / direction[i];
        }
    }

    template <class Test>
    void Walk(const btDbvtBroadphase& broadphase, LayerMask mask, const float& limit, Test& test) {
        // The fixed set (standing colliders) first: its walls usually end the ray early.
        Walk(broadphase.m_sets[1], mask, limit, test);
        Walk(broadphase.m_sets[0], mask, limit, test);
    }

private:
    static constexpr float kHuge = std::numeric_limits<float>::infinity();

    // Where the ray enters the box, or kHuge when it misses it within `limit`.
    float Enter(const btDbvtVolume& volume, float limit) const {
        const btVector3 lo = volume.Mins() - grow_;
        const btVector3 hi = volume.Maxs() + grow_;
        float near = 0.0f;
        float far = limit + kBroadphaseSlack;
        for (int i = 0; i < 3; ++i) {
            if (parallel_[i]) {
                if (origin_[i] < lo[i] || origin_[i] > hi[i]) return kHuge;
                continue;
            }
            float t1 = (lo[i] - origin_[i]) * inverse_[i];
            float t2 = (hi[i] - origin_[i]) * inverse_[i];
            if (t1 > t2) std::swap(t1, t2);
            near = std::max(near, t1);
            far = std::min(far, t2);
            if (near > far) return kHuge;
        }
        return near;
    }

    template <class Test>
    void Walk(const btDbvt& tree, LayerMask mask, const float& limit, Test& test) {
        if (tree.m_root) Walk(tree.m_root, mask, limit, test);
    }

    template <class Test>
    void Walk(const btDbvtNode* root, LayerMask mask, const float& limit, Test& test) {
        const float rootEnter = Enter(root->volume, limit);
        if (rootEnter == kHuge) return;
        struct Entry {
            const btDbvtNode* node;
            float enter;
        };
        // Bullet keeps its trees balanced, far shallower than this; a deeper branch is walked
        // by a nested call rather than dropped.
        constexpr int kCapacity = 96;
        Entry stack[kCapacity];
        int count = 0;
        stack[count++] = {root, rootEnter};
        while (count > 0) {
            const Entry top = stack[--count];
            if (top.enter > limit + kBroadphaseSlack) continue;  // a nearer hit was found meanwhile
            const btDbvtNode* node = top.node;
            if (node->isleaf()) {
                const auto* proxy = static_cast<const btBroadphaseProxy*>(node->data);
                if (!GroupMayMatch(proxy, mask)) continue;
                if (const ObjectRecord* record = detail::RecordOf(proxy))
                    for (ColliderProxy* cp : record->colliders)
                        if (Eligible(*cp, mask)) test(*cp);
                continue;
            }
            const btDbvtNode* a = node->childs[0];
            const btDbvtNode* b = node->childs[1];
            float ea = Enter(a->volume, limit);
            float eb = Enter(b->volume, limit);
            if (ea > eb) {
                std::swap(a, b);
                std::swap(ea, eb);
            }
            if (count + 2 > kCapacity) {
                if (ea != kHuge) Walk(a, mask, limit, test);
                if (eb != kHuge) Walk(b, mask, limit, test);
                continue;
            }
            // The nearer child goes on top, to be opened first.
            if (eb != kHuge) stack[count++] = {b, eb};
            if (ea != kHuge) stack[count++] = {a, ea};
        }
    }

    btVector3 origin_;
    btVector3 grow_;
    btVector3 inverse_;
    bool parallel_[3] = {false, false, false};  // the ray runs along the box faces of this axis
};

template <class Test>
struct BroadphaseBox : btBroadphaseAabbCallback {
    BroadphaseBox(LayerMask mask_, Test& test_) : mask(mask_), test(test_) {}
    bool process(const btBroadphaseProxy* proxy) override {
        if (!GroupMayMatch(proxy, mask)) return true;
        if (const ObjectRecord* record = detail::RecordOf(proxy))
            for (ColliderProxy* cp : record->colliders)
                if (Eligible(*cp, mask) && !Gone(*cp)) test(*cp);
        return true;
    }
    LayerMask mask;
    Test& test;
};

// The nearest hit so far; equal distances go to the collider registered first.
struct Nearest {
    ColliderProxy* collider = nullptr;
    float distance = 0;
    Vector3 normal;
    // Whether the hit became the nearest.
    bool Offer(ColliderProxy& cp, float d, Vector3 n) {
        if (collider && (d > distance || (d == distance && cp.order > collider->order))) return false;
        if (Gone(cp)) return false;
        collider = &cp;
        distance = d;
        normal = n;
        return true;
    }
};

}  // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask, RaycastHit& hit) {
    const Vector3 dir = direction.normalized();
    if (!Finite(origin) || !Finite(dir) || dir.sqrMagnitude() == 0.0f || !(maxDistance > 0.0f)) return false;
    Impl& m = *impl_;
    m.Sync(false);
    if (!m.world) return false;
    Nearest nearest;
    float limit = maxDistance;
    auto test = [&](ColliderProxy& cp) {
        float d = 0;
        Vector3 n;
        if (cp.geometry.Raycast(origin, dir, limit, d, n)) {
            if (nearest.Offer(cp, d, n)) limit = d;
        }
    };
    RayWalk(origin, dir, 0.0f).Walk(*m.broadphase, mask, limit, test);
    if (!nearest.collider) return false;
    hit.collider = nearest.collider->collider;
    hit.distance = nearest.distance;
    hit.point = origin + dir * nearest.distance;
    hit.normal = nearest.normal;
    return true;
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, LayerMask mask,
                              RaycastHit& hit) {
    if (!(radius > 0.0f)) return radius == 0.0f && Raycast(origin, direction, maxDistance, mask, hit);
    const Vector3 dir = direction.normalized();
    if (!Finite(origin) || !Finite(dir) || !std::isfinite(radius) || dir.sqrMagnitude() == 0.0f || !(maxDistance > 0.0f))
        return false;
    Impl& m = *impl_;
    m.Sync(false);
    if (!m.world) return false;
    Nearest nearest;
    float limit = maxDistance;
    auto test = [&](ColliderProxy& cp) {
        // What the sphere already overlaps where it starts is not reported.
        if (cp.geometry.DistanceTo(origin) < radius) return;
        float d = 0;
        if (cp.geometry.SphereCast(origin, radius, dir, limit, d)) {
            if (nearest.Offer(cp, d, Vector3::zero())) limit = d;
        }
    };
    RayWalk(origin, dir, radius).Walk(*m.broadphase, mask, limit, test);
    if (!nearest.collider) return false;
    const Vector3 centre = origin + dir * nearest.distance;
    const ShapeGeometry& g = nearest.collider->geometry;
    hit.collider = nearest.collider->collider;
    hit.distance = nearest.distance;
    hit.point = g.ClosestPoint(centre);
    Vector3 normal = (centre - hit.point).normalized();
    hit.normal = normal.sqrMagnitude() > 0.5f ? normal : -dir;
    return true;
}

int PhysicsWorld::OverlapSphere(Vector3 center, float radius, LayerMask mask, std::vector<Collider*>& results) {
    results.clear();
    if (!Finite(center) || !(radius >= 0.0f) || !std::isfinite(radius)) return 0;
    Impl& m = *impl_;
    m.Sync(false);
    if (!m.world) return 0;
    struct Found {
        float distance;
        std::uint64_t order;
        Collider* collider;
    };
    std::vector<Found> found;
    auto test = [&](ColliderProxy& cp) {
        float d = cp.geometry.DistanceTo(center);
        if (d <= radius) found.push_back({d, cp.order, cp.collider});
    };
    BroadphaseBox<decltype(test)> box(mask, test);
    const btVector3 reach(radius + kBroadphaseSlack, radius + kBroadphaseSlack, radius + kBroadphaseSlack);
    m.broadphase->aabbTest(ToBt(center) - reach, ToBt(center) + reach, box);
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.order < b.order;
    });
    results.reserve(found.size());
    for (const Found& f : found) results.push_back(f.collider);
    return static_cast<int>(results.size());
}

bool PhysicsWorld::CheckSphere(Vector3 center, float radius, LayerMask mask) {
    if (!Finite(center) || !(radius >= 0.0f) || !std::isfinite(radius)) return false;
    Impl& m = *impl_;
    m.Sync(false);
    if (!m.world) return false;
    bool any = false;
    auto test = [&](ColliderProxy& cp) {
        if (!any && cp.geometry.DistanceTo(center) <= radius) any = true;
    };
    BroadphaseBox<decltype(test)> box(mask, test);
    const btVector3 reach(radius + kBroadphaseSlack, radius + kBroadphaseSlack, radius + kBroadphaseSlack);
    m.broadphase->aabbTest(ToBt(center) - reach, ToBt(center) + reach, box);
    return any;
}

}  // namespace hm
