/*
 * Moves one node in two ways: in capped steps towards a single point or rotation, and along a
 * stored list of waypoints. Init has to supply the node first; without it the steps change
 * nothing. A run starts with PreparePassThroughWaypoint and then needs repeated
 * MoveThroughWaypoints calls until one returns true, with currentWaypointsIndex keeping the
 * progress in between.
 */
#include "player/player_movement.hpp"

#include <algorithm>

#include "platform/assets/type_registry.hpp"

namespace hm {

HM_REGISTER_ASSET(PlayerMovement)

namespace {

// Component-wise interpolation along the shorter arc, normalised.
Quaternion Nlerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    // A quaternion and its negation are the same rotation, so flipping b when the dot product is
    // negative keeps the blend from going the long way round.
    if (Quaternion::Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
}

}  // namespace

void PlayerMovement::ToggleMoveTo(Vector3 target, float delta) {
    Node* node = transform.Get();
    if (!node) return;
    node->SetPosition(Vector3::MoveTowards(node->position(), target, toggleStats.moveSpeed * delta));
}

void PlayerMovement::ToggleRotateTo(Quaternion target, float /*delta*/) {
    Node* node = transform.Get();
    if (!node) return;
    node->SetRotation(Quaternion::RotateTowards(node->rotation(), target, toggleStats.rotationSpeed));
}

void PlayerMovement::PreparePassThroughWaypoint(std::vector<Ref<Node>> waypoints) {
    Waypoints = std::move(waypoints);
    currentWaypointsIndex = 0;
}

// Reads transform unchecked once a waypoint exists, so a caller must test the node first, as
// MoveThroughWaypoints does.
bool PlayerMovement::IsReached(const Node* waypoint) const {
    if (!waypoint) return true;
    return Vector3::Distance(transform->position(), waypoint->position()) <=
           movementStats.ApproximateValueToChangeWaypoint;
}

bool PlayerMovement::MoveThroughWaypoints(float delta) {
    Node* node = transform.Get();
    if (!node || Waypoints.empty()) return true;

    const int last = static_cast<int>(Waypoints.size()) - 1;
    const int index = std::clamp(currentWaypointsIndex, 0, last);
    if (Node* waypoint = Waypoints[static_cast<std::size_t>(index)].Get()) {
        Vector3 target = waypoint->position();
        Quaternion look = Quaternion::LookRotation(target - node->position(), Vector3::up());
        node->SetRotation(Nlerp(node->rotation(), look, movementStats.rotationSpeed * delta));
        node->SetPosition(Vector3::MoveTowards(node->position(), target, movementStats.moveSpeed * delta));
    }
    // With three waypoints the index runs 0, 1, 2 and stops at 3; the clamp above then keeps
    // steering to waypoint 2.
    if (IsReached(Waypoints[static_cast<std::size_t>(index)].Get()) && currentWaypointsIndex <= last)
        currentWaypointsIndex = index + 1;
    return IsReached(Waypoints.back().Get());
}

}  // namespace hm
