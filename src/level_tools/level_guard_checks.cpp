/*
 * Checks that guards can be killed and that their routes hold together, returning the problems as
 * a list. For each guard CheckGuards first runs CheckKillable, then CheckRoute for the patrol and
 * again for the tracking route, so a guard's problems stand next to each other in the list. The
 * helpers only append and share no other state, and a failed check does not keep the later ones
 * from running.
 */
#include "level_tools/level_guard_checks.hpp"

#include <string>

#include "enemy/enemy_controller.hpp"
#include "platform/physics/collider.hpp"
#include "projectile/projectile_controller.hpp"

namespace hm {
namespace {

// The index is that of the array entry, counted from 0, so the text points at the very element to
// correct in the scene.
std::string Field(const char* name, std::size_t i) {
    return "component \"EnemyController\" field \"" + std::string(name) + "[" + std::to_string(i) + "]\"";
}

// One route of a guard: its waypoints, their holder's name and the order it walks them in.
void CheckRoute(const EnemyController& guard, const std::vector<Ref<Node>>& waypoints, const char* waypointsField,
                const std::string& holderName, const std::vector<int>& order, const char* orderField,
                std::vector<LevelProblem>& problems) {
    const Node& node = guard.node();
    // When the guard has no such child, every existing waypoint is reported as lying outside it,
    // because no waypoint can be under a missing holder.
    const Node* holder = node.FindChild(holderName);
    for (std::size_t i = 0; i < waypoints.size(); ++i) {
        const Node* waypoint = waypoints[i].Get();
        if (!waypoint)
            problems.push_back({node.Path(), Field(waypointsField, i), "the waypoint does not exist"});
        else if (!holder || !waypoint->IsChildOf(holder))
            problems.push_back(
                {node.Path(), Field(waypointsField, i),
                 Quoted(waypoint->Path()) + " is not under the guard's " + Quoted(holderName) + " node"});
    }
    // Bounds are taken from the full list, missing waypoints included: with 2 entries, index 1 is
    // accepted here even if that waypoint is null, as the loop above has already reported it.
    for (std::size_t k = 0; k < order.size(); ++k)
        if (order[k] < 0 || static_cast<std::size_t>(order[k]) >= waypoints.size())
            problems.push_back({node.Path(), Field(orderField, k),
                                std::to_string(order[k]) + " is not an index of " + Quoted(waypointsField) +
                                    ", which holds " + std::to_string(waypoints.size()) +
                                    (waypoints.size() == 1 ? " waypoint" : " waypoints")});
}

// Searches the node and everything below it, depth first, and stops at the first match. Tag and
// collider must sit on the same node: a tagged parent whose collider is on an untagged child does
// not count.
bool HasHitZone(const Node& node, const std::string& tag) {
    if (node.CompareTag(tag) && node.GetComponent<Collider>()) return true;
    for (const Node* child : node.children())
        if (HasHitZone(*child, tag)) return true;
    return false;
}

// A guard the player's bullets can kill: it has health to lose and a head zone to hit.
void CheckKillable(const EnemyController& guard, std::vector<LevelProblem>& problems) {
    const Node& node = guard.node();
    // The two tests are independent, so a guard lacking both health and a head zone gets two
    // reports.
    if (!guard.health)
        problems.push_back({node.Path(), "component \"EnemyController\" field \"health\"",
                            "no health settings, so the guard can never die"});
    // The tag is read from the default value of the projectile's own tag names rather than spelled
    // out here, so a change of that default carries over to this check.
    const std::string head = ProjectileHitTagsNames{}.enemyHead;
    if (!HasHitZone(node, head))
        problems.push_back({node.Path(), "", "no head zone (a collider tagged " + Quoted(head) + "): shots cannot kill it"});
}

}  // namespace

std::vector<LevelProblem> CheckGuards(const Scene& scene) {
    std::vector<LevelProblem> problems;
    for (const EnemyController* guard : scene.FindObjectsOfType<EnemyController>()) {
        CheckKillable(*guard, problems);
        CheckRoute(*guard, guard->positions, "positions", guard->positionsChildName, guard->positionsOrder,
                   "positionsOrder", problems);
        CheckRoute(*guard, guard->trackingPositions, "trackingPositions", guard->trackingPositionsChildName,
                   guard->trackingPositionsOrder, "trackingPositionsOrder", problems);
    }
    return problems;
}

}  // namespace hm
