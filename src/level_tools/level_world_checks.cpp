#include "level_tools/level_world_checks.hpp"

#include <cmath>
#include <cstdio>
#include <string>

#include "enemy/enemy_controller.hpp"
#include "level_tools/level_world.hpp"
#include "level_tools/position_points.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "player/player_positions.hpp"

namespace hm {
namespace {

// A guard's or a player's body as the walls meet it: its head, where the bullets fly (cover
// is lower: a character brushing past a crate is no wall walked through), and how far it
// reaches out.
constexpr float kHeadHeight = LevelWorld::kBulletHeight;
constexpr float kBodyRadius = 0.2f;
// Ground must lie this far below a point a character stands on (the quay's top is y = 0).
constexpr float kGroundDepth = 1.5f;
// Walls close a point in when a bullet's width cannot get this far from it.
constexpr float kBulletClearance = 0.15f;
constexpr float kWayOut = 8.0f;
// The mirror pane's material: a pane is where the player sees a mirror.
constexpr const char* kMirrorMaterial = "materials/mirror.json";

std::string Metres(float value) {
    char text[24];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return text;
}

// Where on the ground, (x, z); formatted in one go: gcc 12 misreads chained temporaries (-Wrestrict).
std::string Where(Vector3 p) {
    char text[56];
    std::snprintf(text, sizeof text, "(%.1f, %.1f)", static_cast<double>(p.x), static_cast<double>(p.z));
    return text;
}

Vector3 Up(Vector3 p, float height) { return p + Vector3{0, height, 0}; }

class WorldChecker {
public:
    WorldChecker(const Scene& scene, std::vector<LevelProblem>& problems)
        : scene_(scene), world_(scene), problems_(problems) {}

    void Guards() {
        for (const EnemyController* guard : scene_.FindObjectsOfType<EnemyController>()) {
            const Node& node = guard->node();
            const Vector3 start = node.position();
            if (const Collider* wall = world_.SolidNear(Up(start, 1.0f), 0, Solid()))
                Report(node, "", "stands inside " + Quoted(wall->node().Path()));
            else if (world_.ClosedIn(Up(start, LevelWorld::kBulletHeight), kBulletClearance, kWayOut, Solid()))
                Report(node, "", "walls close it in on every side: no bullet can reach it");
            if (!world_.GroundBelow(Up(start, 0.5f), kGroundDepth))
                Report(node, "", "stands over nothing at " + Where(start) + ": no ground below it");
            Patrol(*guard);
        }
    }

    void Positions(const std::vector<const PlayerPositions*>& route) {
        for (std::size_t k = 0; k < route.size(); ++k) {
            const PlayerPositions& position = *route[k];
            const Node* cover = CoverPointOf(position);
            for (const Node* point : {cover, AimPointOf(position)}) {
                if (!point) continue;
                if (!world_.GroundBelow(Up(point->position(), 0.5f), kGroundDepth))
                    Report(position.node(), "",
                           "its " + Quoted(point->name()) + " stands over nothing at " + Where(point->position()) +
                               ": no ground below it");
            }
            const bool last = k + 1 == route.size();
            if (!last && cover && world_.ClosedIn(Up(cover->position(), LevelWorld::kBulletHeight), kBulletClearance,
                                                  kWayOut, Solid()))
                Report(position.node(), "", "walls close its \"CoverPoint\" in on every side: no shot gets out");
            if (!last) Run(position, *route[k + 1]);
        }
    }

    // A mirror works where its pane is: the collider holding the pane must be on the
    // reflective layer and have a size, or bullets pass or stop where a bounce is shown.
    void Mirrors() {
        static const int reflective = Layers::NameToLayer("Reflective");
        for (const MeshRenderer* renderer : scene_.FindObjectsOfType<MeshRenderer>()) {
            if (!ShowsAMirror(*renderer)) continue;
            const Node& pane = renderer->node();
            const Collider* holder = pane.GetComponentInParent<Collider>();
            const Node& mirror = holder ? holder->node() : pane;
            if (!holder || !holder->enabled() || holder->isTrigger()) {
                Report(mirror, "", "the mirror " + Quoted(pane.Path()) + " has no solid collider: bullets pass through it");
                continue;
            }
            if (mirror.layer() != reflective)
                Report(mirror, "",
                       "the collider of the mirror " + Quoted(pane.Path()) + " is on the " +
                           Quoted(Layers::LayerToName(mirror.layer())) +
                           " layer, not \"Reflective\": bullets will not bounce off it");
            Vector3 min, max;
            holder->WorldGeometry().Bounds(min, max);
            const Vector3 size = max - min;
            if (size.x < 1e-3f || size.y < 1e-3f || size.z < 1e-3f)
                Report(mirror, "component " + Quoted(holder->TypeName()) + " field \"size\"",
                       "the mirror's collider has no size: bullets pass through it");
        }
    }

private:
    static LayerMask Solid() { return LevelWorld::Walls() | LevelWorld::Mirrors(); }

    static bool ShowsAMirror(const MeshRenderer& renderer) {
        for (const Ref<Material>& material : renderer.materials)
            if (material && material->assetPath() == kMirrorMaterial) return true;
        return false;
    }

    void Report(const Node& node, std::string field, std::string problem) {
        problems_.push_back({node.Path(), std::move(field), std::move(problem)});
    }

    // The patrol walks from where the guard stands to positions[order[0]], on along the
    // order, and from the last back to the first.
    void Patrol(const EnemyController& guard) {
        const Node& node = guard.node();
        const std::vector<int>& order = guard.positionsOrder;
        if (guard.canMove && order.empty() && !guard.positions.empty()) {
            Report(node, "component \"EnemyController\" field \"positionsOrder\"",
                   "empty, so a guard that can move has no patrol to walk (canMove false makes it stand)");
            return;
        }
        auto waypoint = [&](std::size_t k) -> const Node* {
            const int index = order[k % order.size()];
            if (index < 0 || static_cast<std::size_t>(index) >= guard.positions.size()) return nullptr;
            return guard.positions[static_cast<std::size_t>(index)].Get();
        };
        Vector3 from = node.position();
        for (std::size_t k = 0; k < order.size(); ++k) {
            const Node* to = waypoint(k);
            if (!to) return;  // the guard checks name a broken order
            if (!world_.GroundBelow(Up(to->position(), 0.5f), kGroundDepth))
                Report(node, "component \"EnemyController\" field \"positions[" + std::to_string(order[k]) + "]\"",
                       Quoted(to->Path()) + " lies over nothing at " + Where(to->position()) + ": no ground below it");
            Walk(node, from, *to, "positionsOrder[" + std::to_string(k) + "]");
            from = to->position();
        }
        if (const Node* first = order.size() > 1 ? waypoint(0) : nullptr) Walk(node, from, *first, "positionsOrder[0]");
    }

    void Walk(const Node& guard, Vector3 from, const Node& to, const std::string& orderField) {
        const Collider* wall = world_.FirstAlong(Up(from, kHeadHeight), Up(to.position(), kHeadHeight), kBodyRadius, Solid());
        if (!wall) return;
        Report(guard, "component \"EnemyController\" field \"" + orderField + "\"",
               "the walk from " + Where(from) + " to " + Quoted(to.Path()) + " runs into " + Quoted(wall->node().Path()));
    }

    // The player runs from its cover point along the waypoints, then walks to the next cover
    // point; the camera follows only as far as the last waypoint.
    void Run(const PlayerPositions& position, const PlayerPositions& next) {
        const Node* cover = CoverPointOf(position);
        const Node* nextCover = CoverPointOf(next);
        const std::vector<const Node*> run = RunWaypointsOf(position);
        if (!cover || !nextCover || run.empty()) return;
        const float walk = Vector3::Distance(run.back()->position(), nextCover->position());
        if (walk > kMaxWalkFromLastWaypoint)
            Report(position.node(), "",
                   "the run's last waypoint " + Quoted(run.back()->Path()) + " is " + Metres(walk) +
                       " m from the next cover point (at most " + Metres(kMaxWalkFromLastWaypoint) +
                       "): the camera stops following there");
        std::vector<Vector3> legs{cover->position()};
        for (const Node* w : run) legs.push_back(w->position());
        legs.push_back(nextCover->position());
        for (std::size_t i = 0; i + 1 < legs.size(); ++i) {
            const Collider* wall =
                world_.FirstAlong(Up(legs[i], kHeadHeight), Up(legs[i + 1], kHeadHeight), kBodyRadius, LevelWorld::Walls());
            if (!wall) continue;
            Report(position.node(), "",
                   "the run to " + Quoted(next.node().Path()) + " passes through " + Quoted(wall->node().Path()) +
                       " between " + Where(legs[i]) + " and " + Where(legs[i + 1]));
            return;
        }
    }

    const Scene& scene_;
    LevelWorld world_;
    std::vector<LevelProblem>& problems_;
};

}  // namespace

std::vector<LevelProblem> CheckWorld(const Scene& scene, const std::vector<const PlayerPositions*>& route) {
    std::vector<LevelProblem> problems;
    WorldChecker checker(scene, problems);
    checker.Guards();
    checker.Positions(route);
    checker.Mirrors();
    return problems;
}

}  // namespace hm
