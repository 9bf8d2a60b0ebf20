// PlayerMovement: moves the player's node between the cover and aim points of a position,
// and runs it along a position's waypoints to the next one.
//
// A settings asset shared by every level while the game runs; each run along waypoints
// starts with PreparePassThroughWaypoint, so nothing of an earlier level is reused.
//
// Paths with holes: an empty path counts as run at once, and a waypoint node that has gone
// counts as reached the moment it is approached (a missing last waypoint ends the run).
#pragma once

#include <vector>

#include "platform/assets/asset.hpp"
#include "platform/core/math.hpp"
#include "platform/core/node.hpp"

namespace hm {

class PlayerMovement : public Asset {
    HM_ASSET(PlayerMovement)
public:
    // Stepping between cover and aim points.
    struct ToggleStats {
        float moveSpeed = 0;      // world units per second
        float rotationSpeed = 0;  // degrees per physics step

        void Fields(FieldVisitor& f) {
            f("moveSpeed", moveSpeed);
            f("rotationSpeed", rotationSpeed);
        }
    };
    // Running along waypoints.
    struct MovementStats {
        float moveSpeed = 0;      // world units per second
        float rotationSpeed = 0;  // share of the remaining turn per second
        float ApproximateValueToChangeWaypoint = 0;  // world units: a waypoint this close is reached

        void Fields(FieldVisitor& f) {
            f("moveSpeed", moveSpeed);
            f("rotationSpeed", rotationSpeed);
            f("ApproximateValueToChangeWaypoint", ApproximateValueToChangeWaypoint);
        }
    };

    ToggleStats toggleStats;
    MovementStats movementStats;
    Ref<Node> transform;               // the node that is moved (the player's), given by Init
    std::vector<Ref<Node>> Waypoints;  // the path being run
    int currentWaypointsIndex = 0;     // the waypoint being approached

    void Fields(FieldVisitor& f) override {
        f("toggleStats", toggleStats);
        f("movementStats", movementStats);
        f("transform", transform);
        f("Waypoints", Waypoints);
        f("currentWaypointsIndex", currentWaypointsIndex);
    }

    void Init(Node* node) { transform = node; }
    // Straight towards the target by at most toggleStats.moveSpeed × delta, ending exactly on it.
    void ToggleMoveTo(Vector3 target, float delta);
    // Turns by at most toggleStats.rotationSpeed degrees per call, ending exactly on the
    // target; `delta` is unused because the rate is per physics step.
    void ToggleRotateTo(Quaternion target, float delta);
    void PreparePassThroughWaypoint(std::vector<Ref<Node>> waypoints);
    // One step along the path; true once the node stands within the arrival distance of
    // the path's last waypoint.
    bool MoveThroughWaypoints(float delta);

private:
    bool IsReached(const Node* waypoint) const;
};

}  // namespace hm
