/*
 * Casts the aim shapes from the route's positions and compares the resulting paths with where
 * guards' heads pass, all on the ground plane. CheckLinesOfFire samples each guard's patrol once,
 * then for each position but the last lets Shots produce the paths and PathReaches test them
 * against those samples. Two results are gathered together: whether a position reaches some guard,
 * and whether a guard is reached from some position. Problems with positions therefore come first
 * in the list, and those with guards follow once the whole route has been tried.
 */
#include "level_tools/level_fire_checks.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "enemy/enemy_controller.hpp"
#include "level_tools/level_world.hpp"
#include "level_tools/position_points.hpp"
#include "player/player_controller.hpp"
#include "projectile/player_aim_trajectory.hpp"

namespace hm {
namespace {

// The muzzle above the aim point while aiming; the preview is cast there (above the cover).
constexpr float kMuzzleHeight = 1.5f;
// A path reaches a head that passes within this of it on the ground: the head zone and the
// bullet, with a little room for a guard's sway.
constexpr float kHeadReach = 0.35f;
// The patrol is sampled this often along its walks.
constexpr float kPatrolStep = 0.5f;
// Steps in a full turn: 360 / 720 is half a degree. Each step casts four paths, so one position
// costs 2880 paths, and raising this slows the check in proportion.
constexpr int kAimSteps = 720;

// A point on the ground plane. Height is dropped, so a path counts as reaching a head whatever
// their difference in y.
struct Flat {
    float x, z;
};

// Distance from p to the nearest point of the segment a-b, not of the endless line. For a = (0,
// 0), b = (4, 0) and p = (5, 0), t is 20 / 16 = 1.25, clamped to 1, and the distance is 1.
float SegmentDistance(Flat p, Flat a, Flat b) {
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float length = dx * dx + dz * dz;
    // Two equal path points give a segment without length; t = 0 then measures to a and avoids
    // dividing by zero.
    float t = length > 1e-9f ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / length : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    return std::hypot(p.x - (a.x + t * dx), p.z - (a.z + t * dz));
}

// Where a guard's head passes: where it stands and along its patrol.
std::vector<Flat> PatrolSamples(const EnemyController& guard) {
    // The guard's own position comes first, so a guard without usable waypoints still yields one
    // sample. Bad indices and missing waypoints are skipped here.
    std::vector<Vector3> stops{guard.node().position()};
    for (int index : guard.positionsOrder)
        if (index >= 0 && static_cast<std::size_t>(index) < guard.positions.size())
            if (const Node* w = guard.positions[static_cast<std::size_t>(index)].Get()) stops.push_back(w->position());
    // stops[0] is where the guard starts, so stops[1] is the first waypoint. With a single
    // waypoint there is no loop to close.
    if (stops.size() > 2) stops.push_back(stops[1]);  // back to the first waypoint
    std::vector<Flat> samples{{stops[0].x, stops[0].z}};
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
        const Vector3 a = stops[i], b = stops[i + 1];
        // Rounding up keeps samples at most kPatrolStep apart: 1.2 / 0.5 = 2.4 becomes 3 steps of
        // 0.4. At least one step is taken even when two stops coincide.
        const int steps = std::max(1, static_cast<int>(std::ceil(Vector3::Distance(a, b) / kPatrolStep)));
        // Starts at 1 because a is already in the samples, as the very first stop or as the end of
        // the walk before.
        for (int s = 1; s <= steps; ++s) {
            const Vector3 p = Vector3::Lerp(a, b, static_cast<float>(s) / static_cast<float>(steps));
            samples.push_back({p.x, p.z});
        }
    }
    return samples;
}

// Tests the path's segments, not only its corner points, so a head midway along a long straight
// flight is found. A path of fewer than two points reaches nothing.
bool PathReaches(const std::vector<Vector3>& path, const std::vector<Flat>& samples) {
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const Flat a{path[i].x, path[i].z}, b{path[i + 1].x, path[i + 1].z};
        for (const Flat& s : samples)
            if (SegmentDistance(s, a, b) <= kHeadReach) return true;
    }
    return false;
}

// Every path of every shape from the aim point.
std::vector<std::vector<Vector3>> Shots(const PlayerAimTrajectory& shapes, Vector3 aimPoint, const LevelWorld& world) {
    std::vector<std::vector<Vector3>> paths;
    std::unique_ptr<PlayerAimTrajectory> copy = CloneAs(shapes);  // the curve's side is changed below
    if (!copy) return paths;
    PlayerAimTrajectory& trajectory = *copy;
    const Vector3 from = aimPoint + Vector3{0, kMuzzleHeight, 0};
    for (int step = 0; step < kAimSteps; ++step) {
        const float radians = static_cast<float>(step) * 2.0f * static_cast<float>(M_PI) / kAimSteps;
        const float h = std::cos(radians), v = std::sin(radians);
        paths.push_back(trajectory.LinearPath(from, h, v, world));
        paths.push_back(trajectory.ReflectivePath(from, h, v, world));
        for (TrajectoryCurveDirection side : {TrajectoryCurveDirection::Left, TrajectoryCurveDirection::Right}) {
            trajectory.curveSettings.direction = side;
            paths.push_back(trajectory.CurvedPath(from, h, v, world));
        }
    }
    return paths;
}

}  // namespace

std::vector<LevelProblem> CheckLinesOfFire(const Scene& scene, const std::vector<const PlayerPositions*>& route) {
    std::vector<LevelProblem> problems;
    std::vector<PlayerController*> players = scene.FindObjectsOfType<PlayerController>(true);
    const PlayerAimTrajectory* shapes = players.empty() ? nullptr : players.front()->trajectory.Get();
    const std::vector<EnemyController*> guards = scene.FindObjectsOfType<EnemyController>();
    if (!shapes || route.size() < 2 || guards.empty()) return problems;  // other checks speak of these

    const LevelWorld world(scene);
    std::vector<std::vector<Flat>> patrols;
    for (const EnemyController* guard : guards) patrols.push_back(PatrolSamples(*guard));
    // Kept across all positions, while any below starts afresh for each one.
    std::vector<bool> reached(guards.size(), false);
    for (std::size_t k = 0; k + 1 < route.size(); ++k) {
        const Node* aim = AimPointOf(*route[k]);
        if (!aim) continue;
        bool any = false;
        for (const std::vector<Vector3>& path : Shots(*shapes, aim->position(), world)) {
            for (std::size_t g = 0; g < guards.size(); ++g) {
                // A guard already reached from an earlier position must still be tested until this
                // position has reached someone; only when both answers are known is the costly
                // test skipped.
                if (reached[g] && any) continue;
                if (!PathReaches(path, patrols[g])) continue;
                reached[g] = true;
                any = true;
            }
        }
        if (!any)
            problems.push_back({route[k]->node().Path(), "",
                                "no shot from its \"AimPoint\" reaches a guard: the player can never leave it"});
    }
    // Only now is a guard's result final, since the last position tried may have been the one to
    // reach it.
    for (std::size_t g = 0; g < guards.size(); ++g)
        if (!reached[g])
            problems.push_back({guards[g]->node().Path(), "",
                                "no shot from any position reaches its head, along its patrol: it can never be killed"});
    return problems;
}

}  // namespace hm
