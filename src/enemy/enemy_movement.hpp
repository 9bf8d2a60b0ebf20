// EnemyMovement: walks one enemy's node along waypoints and turns it — the patrol route while
// quiet, the tracking route once alerted (from the nearest tracking waypoint in clear sight),
// and towards the player once it has caught him. The enemy controller holds a private copy,
// hands it the node and the routes, and decides when to walk and when to pause.
//
// The waypoint walked to is positions[positionsOrder[currentPositionsOrderIndex]], at that
// node's world position: the enemy's pivot is moved onto it (an arrival, within
// kArrivalDistance, puts it exactly there).
//
// Choices the design leaves open:
// - A route without a waypoint to walk to (an empty order, or a tracking route with no
//   waypoint in clear sight, index -1) never indexes outside the order: walking steps stay
//   where they are and report no arrival, and on the tracking route the turning step turns
//   the enemy slowly on the spot (kSearchTurnSpeed degrees a second), searching.
// - A zero direction (the waypoint coincides with the enemy's position, as in a route of one
//   waypoint) defines no facing: the enemy keeps the facing it has.
#pragma once

#include <vector>

#include "platform/assets/asset.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/math.hpp"
#include "platform/core/node.hpp"

namespace hm {

class SightQueries;

struct EnemyMovementStats {
    float movementSpeed = 0;          // units a second on the patrol route
    float rotationSpeed = 0;          // turning rate (interpolation factor a second) on the patrol route
    float trackingMovementSpeed = 0;  // units a second on the tracking route
    float trackingRotationSpeed = 0;  // turning rate on the tracking route
    float catchingRotationSpeed = 0;  // turning rate towards the caught player

    void Fields(FieldVisitor& f) {
        f("movementSpeed", movementSpeed);
        f("rotationSpeed", rotationSpeed);
        f("trackingMovementSpeed", trackingMovementSpeed);
        f("trackingRotationSpeed", trackingRotationSpeed);
        f("catchingRotationSpeed", catchingRotationSpeed);
    }
};

class EnemyMovement : public Asset {
    HM_ASSET(EnemyMovement)
public:
    // Degrees a second a tracking enemy with no waypoint in sight turns on the spot.
    static constexpr float kSearchTurnSpeed = 30;
    // Positions closer than this count as equal (an arrival).
    static constexpr float kArrivalDistance = 0.00001f;

    EnemyMovementStats stats;
    LayerMask Obstacles = 0;             // layers that block the sight of a tracking waypoint
    Ref<Node> transform;                 // the enemy's node
    std::vector<Ref<Node>> positions;    // the current route's waypoints
    std::vector<int> positionsOrder;     // visiting order, as indices into positions
    int currentPositionsOrderIndex = 0;  // index into positionsOrder of the waypoint walked to
    bool isTracking = false;             // the tracking speeds apply

    void Fields(FieldVisitor& f) override;

    // Takes the enemy's node and the patrol route; the order index keeps its value.
    void init(Node* self, std::vector<Ref<Node>> route, std::vector<int> order);
    // One walking step of `delta` seconds; true when it arrived at the waypoint.
    bool GoToNextPosition(float delta);
    // One turning step towards the current waypoint.
    void LookAtMoveDirection(float delta);
    // Switches to the tracking route, starting at the nearest tracking waypoint in clear sight
    // (ties to the lower index; -1 when none is). The second form asks `sight` instead of the
    // scene's physics world.
    void ToTrackingMode(std::vector<Ref<Node>> trackingPositions, std::vector<int> trackingPositionsOrder);
    void ToTrackingMode(std::vector<Ref<Node>> trackingPositions, std::vector<int> trackingPositionsOrder,
                        const SightQueries& sight);
    // One turning step towards `player`.
    void LookAtTransform(const Node* player, float delta);

    // The waypoint walked to, or null when the route has none (see the header comment).
    Node* CurrentWaypoint() const;
    bool HasWaypoint() const { return CurrentWaypoint() != nullptr; }

private:
    // Turns the node towards facing along `direction` by the factor rate × delta; a zero
    // direction keeps the facing.
    void TurnTowards(Vector3 direction, float rate, float delta);
};

// A normalized linear interpolation of rotations along the shorter way, the factor clamped to
// [0, 1].
Quaternion NlerpRotation(Quaternion a, Quaternion b, float t);

}  // namespace hm
