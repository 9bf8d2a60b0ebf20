/*
 * Copies a scene's solid colliders into a flat list once, in the constructor, and answers
 * geometric questions from that list alone. Each query drops solids whose layer bit is outside the
 * caller's mask, then asks the exact shape for a distance, ray or sphere cast. Nothing changes the
 * list afterwards, so queries can come in any order, but colliders moved later are not noticed.
 * The list keeps plain pointers to the colliders, so the scene must outlive it.
 */
#include "level_tools/level_world.hpp"

#include <algorithm>
#include <cmath>
#include <deque>

#include "enemy/enemy_controller.hpp"
#include "enemy/people_controller.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/collider.hpp"
#include "player/player_controller.hpp"

namespace hm {
namespace {

// Characters move and fall; the checker asks about the world around them.
bool OnACharacter(const Node& node) {
    return node.GetComponentInParent<EnemyController>() || node.GetComponentInParent<PlayerController>() ||
           node.GetComponentInParent<PeopleController>();
}

// Touching boxes count as overlapping, so a query with zero reach still finds a solid whose face
// the point lies on.
bool Overlaps(Vector3 min, Vector3 max, Vector3 lo, Vector3 hi) {
    return min.x <= hi.x && max.x >= lo.x && min.y <= hi.y && max.y >= lo.y && min.z <= hi.z && max.z >= lo.z;
}

}  // namespace

LayerMask LevelWorld::Walls() {
    static const LayerMask mask = Layers::Mask({"Obstacle"});
    return mask;
}

LayerMask LevelWorld::Mirrors() {
    static const LayerMask mask = Layers::Mask({"Reflective"});
    return mask;
}

LevelWorld::LevelWorld(const Scene& scene) {
    for (const Collider* c : scene.FindObjectsOfType<Collider>()) {
        if (!c->enabled() || c->isTrigger() || OnACharacter(c->node())) continue;
        Solid solid{c, c->WorldGeometry(), Layers::Bit(c->node().layer()), {}, {}};
        solid.shape.Bounds(solid.min, solid.max);
        solids_.push_back(solid);
    }
}

// Returns the first match in list order, not the nearest. The box test is a cheap rejection before
// the exact distance.
const Collider* LevelWorld::SolidNear(Vector3 point, float reach, LayerMask mask) const {
    const Vector3 r{reach, reach, reach};
    for (const Solid& s : solids_)
        if ((s.layer & mask) && Overlaps(s.min, s.max, point - r, point + r) && s.shape.DistanceTo(point) <= reach)
            return s.collider;
    return nullptr;
}

const Collider* LevelWorld::FirstAlong(Vector3 from, Vector3 to, float radius, LayerMask mask) const {
    const Vector3 along = to - from;
    const float length = along.magnitude();
    // Two waypoints at one spot give no direction to divide out, so this becomes an overlap test.
    if (length < 1e-5f) return SolidNear(from, radius, mask);
    const Vector3 direction = along / length;
    const Collider* first = nullptr;
    float nearest = length;
    for (const Solid& s : solids_) {
        if (!(s.layer & mask)) continue;
        // Nothing can be met sooner than a solid already touched, so this overrides any hit found
        // earlier in the loop.
        if (s.shape.DistanceTo(from) <= radius) return s.collider;  // starts inside it
        float distance = 0;
        if (s.shape.SphereCast(from, radius, direction, length, distance) && distance <= nearest) {
            nearest = distance;
            first = s.collider;
        }
    }
    return first;
}

bool LevelWorld::GroundBelow(Vector3 point, float depth) const {
    static const LayerMask ground = Layers::Mask({"Ground"});
    for (const Solid& s : solids_) {
        if (!(s.layer & ground)) continue;
        float distance = 0;
        Vector3 normal;
        // A point sunk in the ground counts as grounded. Callers lift a node by 0.5 and pass depth
        // 1.5, so from y = 0 the ray covers 0.5 down to -1.0.
        if (s.shape.Contains(point) || s.shape.Raycast(point, Vector3::down(), depth, distance, normal)) return true;
    }
    return false;
}

// A walk over a grid of the ground around the point at its height, one cell a step to each
// side, through cells a body fits in. Closed in when the walk runs out of cells first.
bool LevelWorld::ClosedIn(Vector3 point, float radius, float distance, LayerMask mask) const {
    // The step must stay below twice the radius, or the walk could hop over a thin wall: radius
    // 0.15 blocks a band 0.3 wide, more than one 0.2 step.
    constexpr float kCell = 0.2f;
    // For distance 8 this gives 40 cells each way and a grid 81 on a side.
    const int cells = static_cast<int>(std::ceil(distance / kCell));
    const int side = 2 * cells + 1;
    std::vector<char> seen(static_cast<std::size_t>(side * side), 0);
    std::vector<const Solid*> near;
    const Vector3 reach{distance + radius, 0.01f, distance + radius};
    for (const Solid& s : solids_)
        if ((s.layer & mask) && Overlaps(s.min, s.max, point - reach, point + reach)) near.push_back(&s);
    auto free = [&](int i, int k) {
        const Vector3 at = point + Vector3{static_cast<float>(i) * kCell, 0, static_cast<float>(k) * kCell};
        return std::none_of(near.begin(), near.end(), [&](const Solid* s) { return s->shape.DistanceTo(at) < radius; });
    };
    if (!free(0, 0)) return false;  // standing in a wall is a problem of its own
    std::deque<std::pair<int, int>> open{{0, 0}};
    seen[static_cast<std::size_t>(cells * side + cells)] = 1;
    while (!open.empty()) {
        const auto [i, k] = open.front();
        open.pop_front();
        // Tested before looking at neighbours, which keeps their indices inside the grid.
        if (std::abs(i) >= cells || std::abs(k) >= cells) return false;  // got away
        for (const auto& [di, dk] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            const int ni = i + di, nk = k + dk;
            char& mark = seen[static_cast<std::size_t>((nk + cells) * side + (ni + cells))];
            if (mark) continue;
            // Marked before the test, so a blocked cell is measured only once.
            mark = 1;
            if (free(ni, nk)) open.emplace_back(ni, nk);
        }
    }
    return true;
}

// Unlike FirstAlong, it ignores solids already touched at the start. The direction must have unit
// length, since the hit distance is multiplied by it.
std::optional<AimHit> LevelWorld::SphereCast(Vector3 origin, Vector3 direction, float radius, float maxDistance,
                                             LayerMask mask) const {
    if (direction.sqrMagnitude() < kEpsilon || !(maxDistance > 0)) return std::nullopt;
    const Solid* first = nullptr;
    float nearest = maxDistance;
    for (const Solid& s : solids_) {
        if (!(s.layer & mask) || s.shape.DistanceTo(origin) <= radius) continue;  // overlapped at the start
        float distance = 0;
        if (s.shape.SphereCast(origin, radius, direction, maxDistance, distance) && distance <= nearest) {
            nearest = distance;
            first = &s;
        }
    }
    if (!first) return std::nullopt;
    const Vector3 centre = origin + direction * nearest;
    const Vector3 surface = first->shape.ClosestPoint(centre);
    // The normal points from the surface to the ball's centre: radius 0.1 flying along +x at a
    // wall at x = 5 stops at 4.9, giving -x. When the two coincide, it faces back along the
    // flight.
    const Vector3 normal = (centre - surface).sqrMagnitude() > kEpsilon ? (centre - surface).normalized() : -direction;
    return AimHit{surface, normal};
}

bool LevelWorld::OverlapAny(Vector3 center, float radius, LayerMask mask) const {
    return SolidNear(center, radius, mask) != nullptr;
}

}  // namespace hm
