/*
 * Chooses where a position's points come from before the level has started: the designer's
 * references, or children looked up by name.
 */
#include "level_tools/position_points.hpp"

namespace hm {
namespace {

// Both must be set: a single assigned point is ignored and both are looked up.
bool Assigned(const PlayerPositions& p) { return p.CoverPoint && p.AimPoint; }

void CollectActive(const Node& node, std::vector<const Node*>& out) {
    if (!node.activeSelf()) return;
    out.push_back(&node);
    for (const Node* child : node.children()) CollectActive(*child, out);
}

}  // namespace

const Node* CoverPointOf(const PlayerPositions& p) {
    return Assigned(p) ? p.CoverPoint.Get() : p.node().FindChild(p.positionsNames.cover);
}

const Node* AimPointOf(const PlayerPositions& p) {
    return Assigned(p) ? p.AimPoint.Get() : p.node().FindChild(p.positionsNames.aim);
}

std::vector<const Node*> RunWaypointsOf(const PlayerPositions& p) {
    std::vector<const Node*> run;
    // With no waypoints name to search for, the listed waypoints serve unassigned positions too.
    if (Assigned(p) || p.positionsNames.waypoints.empty()) {
        for (const Ref<Node>& w : p.Waypoints)
            if (w) run.push_back(w.Get());
        return run;
    }
    if (const Node* root = p.node().FindChild(p.positionsNames.waypoints)) CollectActive(*root, run);
    return run;
}

}  // namespace hm
