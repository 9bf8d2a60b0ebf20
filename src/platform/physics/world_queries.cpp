// The scene queries: Bullet's broadphase finds the candidates, the exact shapes decide.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/collider.hpp"
#include "platform/physics/raycast_hit.hpp"
#include "platform/physics/world_impl.hpp"

namespace hm {

using detail::ColliderProxy;
using detail::ObjectRecord;

namespace {

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool Eligible(const ColliderProxy& cp, LayerMask mask) {
    return (Layers::Bit(cp.layer) & mask) != 0 && !cp.collider->IsDestroyed();
}

bool GroupMayMatch(const btBroadphaseProxy* proxy, LayerMask mask) {
    return (static_cast<LayerMask>(proxy->m_collisionFilterGroup) & mask) != 0;
}

// A ray through the broadphase; `test` is asked about every collider whose bounds it crosses.
template <class Test>
struct BroadphaseRay : btBroadphaseRayCallback {
    BroadphaseRay(Vector3 direction, float length, LayerMask mask_, Test& test_) : mask(mask_), test(test_) {
        for (int i = 0; i < 3; ++i) {
            float d = direction[i];
            m_rayDirectionInverse[i] = d == 0.0f ? BT_LARGE_FLOAT : 1.0f / d;
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = length;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        if (!GroupMayMatch(proxy, mask)) return true;
        if (const ObjectRecord* record = detail::RecordOf(proxy))
            for (ColliderProxy* cp : record->colliders)
                if (Eligible(*cp, mask)) test(*cp);
        return true;
    }
    LayerMask mask;
    Test& test;
};

template <class Test>
struct BroadphaseBox : btBroadphaseAabbCallback {
    BroadphaseBox(LayerMask mask_, Test& test_) : mask(mask_), test(test_) {}
    bool process(const btBroadphaseProxy* proxy) override {
        if (!GroupMayMatch(proxy, mask)) return true;
        if (const ObjectRecord* record = detail::RecordOf(proxy))
            for (ColliderProxy* cp : record->colliders)
                if (Eligible(*cp, mask)) test(*cp);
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
    void Offer(ColliderProxy& cp, float d, Vector3 n) {
        if (collider && (d > distance || (d == distance && cp.order > collider->order))) return;
        collider = &cp;
        distance = d;
        normal = n;
    }
};

// Bullet's bounds may end exactly on a surface, a float's width short of it: the broadphase is
// asked this much further, and the exact shapes decide.
constexpr float kBroadphaseSlack = 1e-3f;

// A ray longer than the world is cut to the world's far side, so "no limit" stays precise.
float ClampToWorld(btDbvtBroadphase& broadphase, Vector3 origin, float maxDistance) {
    btVector3 min, max;
    broadphase.getBroadphaseAabb(min, max);
    Vector3 far{std::max(std::fabs(origin.x - min.x()), std::fabs(origin.x - max.x())),
                std::max(std::fabs(origin.y - min.y()), std::fabs(origin.y - max.y())),
                std::max(std::fabs(origin.z - min.z()), std::fabs(origin.z - max.z()))};
    return std::min(maxDistance, far.magnitude() + 1.0f);
}

}  // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask, RaycastHit& hit) {
    const Vector3 dir = direction.normalized();
    if (!Finite(origin) || !Finite(dir) || dir.sqrMagnitude() == 0.0f || !(maxDistance > 0.0f)) return false;
    Impl& m = *impl_;
    m.Sync(false);
    if (!m.world) return false;
    const float length = ClampToWorld(*m.broadphase, origin, maxDistance);
    Nearest nearest;
    float limit = length;
    auto test = [&](ColliderProxy& cp) {
        float d = 0;
        Vector3 n;
        if (cp.geometry.Raycast(origin, dir, limit, d, n)) {
            nearest.Offer(cp, d, n);
            limit = nearest.distance;
        }
    };
    const float reach = length + kBroadphaseSlack;
    BroadphaseRay<decltype(test)> ray(dir, reach, mask, test);
    m.broadphase->rayTest(ToBt(origin), ToBt(origin + dir * reach), ray);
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
    const float length =
        std::min(maxDistance, ClampToWorld(*m.broadphase, origin, std::numeric_limits<float>::infinity()) + radius);
    Nearest nearest;
    float limit = length;
    auto test = [&](ColliderProxy& cp) {
        // What the sphere already overlaps where it starts is not reported.
        if (cp.geometry.DistanceTo(origin) < radius) return;
        float d = 0;
        if (cp.geometry.SphereCast(origin, radius, dir, limit, d)) {
            nearest.Offer(cp, d, Vector3::zero());
            limit = nearest.distance;
        }
    };
    const float far = length + kBroadphaseSlack;
    BroadphaseRay<decltype(test)> ray(dir, far, mask, test);
    const btVector3 reach(radius + kBroadphaseSlack, radius + kBroadphaseSlack, radius + kBroadphaseSlack);
    m.broadphase->rayTest(ToBt(origin), ToBt(origin + dir * far), ray, -reach, reach);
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
