/*
 * Checks the waypoint routes of the guards in a scene and returns what is wrong as a list of
 * problems. CheckGuards runs CheckRoute twice per guard, first for the patrol route and then for
 * the tracking route, and both calls append to the one list. Nothing stops at the first problem,
 * so a single call reports every bad entry, and an empty list means none was found.
 */
#include "level/level_guard_checks.hpp"

#include <string>

#include "enemy/enemy_controller.hpp"

namespace hm {
namespace {

// Names one array entry for a report: Field("positions", 2) gives component "EnemyController"
// field "positions[2]".
std::string Field(const char* name, std::size_t i) {
    return "component \"EnemyController\" field \"" + std::string(name) + "[" + std::to_string(i) + "]\"";
}

// One route of a guard: its waypoints, their holder's name and the order it walks them in.
void CheckRoute(const EnemyController& guard, const std::vector<Ref<Node>>& waypoints, const char* waypointsField,
                const std::string& holderName, const std::vector<int>& order, const char* orderField,
                std::vector<LevelProblem>& problems) {
    const Node& node = guard.node();
    // A null holder is not reported by itself: each existing waypoint then fails the test below,
    // and a route without waypoints passes.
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
    // With 3 waypoints the order {0, 3} gets one report, for entry 1, since valid indices end at
    // 2.
    for (std::size_t k = 0; k < order.size(); ++k)
        if (order[k] < 0 || static_cast<std::size_t>(order[k]) >= waypoints.size())
            problems.push_back({node.Path(), Field(orderField, k),
                                std::to_string(order[k]) + " is not an index of " + Quoted(waypointsField) +
                                    ", which holds " + std::to_string(waypoints.size()) +
                                    (waypoints.size() == 1 ? " waypoint" : " waypoints")});
}

}  // namespace

std::vector<LevelProblem> CheckGuards(const Scene& scene) {
    std::vector<LevelProblem> problems;
    for (const EnemyController* guard : scene.FindObjectsOfType<EnemyController>(true)) {
        CheckRoute(*guard, guard->positions, "positions", guard->positionsChildName, guard->positionsOrder,
                   "positionsOrder", problems);
        CheckRoute(*guard, guard->trackingPositions, "trackingPositions", guard->trackingPositionsChildName,
                   guard->trackingPositionsOrder, "trackingPositionsOrder", problems);
    }
    return problems;
}

}  // namespace hm
