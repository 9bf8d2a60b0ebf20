/*
 * Walks an enemy along a route kept as two lists: the order list holds indices into the waypoint
 * list, and one index marks the place in the order. init or ToTrackingMode supplies the lists;
 * then GoToNextPosition moves and LookAtMoveDirection turns, both finding the waypoint through the
 * same range-checked lookup. Turning to tracking replaces both lists, switches to other speeds
 * and, when there is a scene, tests the new waypoints for a clear line of sight.
 */
#include "enemy/enemy_movement.hpp"

#include <limits>
#include <utility>

#include "enemy/sight_queries.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/core/scene.hpp"

namespace hm {

HM_REGISTER_ASSET(EnemyMovement)

Quaternion NlerpRotation(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    // A quaternion and its negative are the same rotation, so flipping one takes the shorter way
    // round. It also keeps the blend of two unit quaternions well away from zero length, so it can
    // be normalized.
    if (Quaternion::Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
}

void EnemyMovement::Fields(FieldVisitor& f) {
    f("stats", stats);
    f("Obstacles", Obstacles);
    f("transform", transform);
    f("positions", positions);
    f("positionsOrder", positionsOrder);
    f("currentPositionsOrderIndex", currentPositionsOrderIndex);
    f("isTracking", isTracking);
}

void EnemyMovement::init(Node* self, std::vector<Ref<Node>> route, std::vector<int> order) {
    transform = self;
    positions = std::move(route);
    positionsOrder = std::move(order);
}

Node* EnemyMovement::CurrentWaypoint() const {
    // Both the place in the order and the entry found there are checked: with three waypoints, the
    // order {0, 5} gives null at its second place.
    if (currentPositionsOrderIndex < 0 || currentPositionsOrderIndex >= static_cast<int>(positionsOrder.size()))
        return nullptr;
    const int index = positionsOrder[static_cast<std::size_t>(currentPositionsOrderIndex)];
    if (index < 0 || index >= static_cast<int>(positions.size())) return nullptr;
    return positions[static_cast<std::size_t>(index)].Get();
}

bool EnemyMovement::GoToNextPosition(float delta) {
    Node* self = transform.Get();
    Node* waypoint = CurrentWaypoint();
    if (!self || !waypoint) return false;
    const float speed = isTracking ? stats.trackingMovementSpeed : stats.movementSpeed;
    const Vector3 target = waypoint->position();
    // At speed 2 and a step of 0.02 the enemy moves up to 0.04 units.
    self->SetPosition(Vector3::MoveTowards(self->position(), target, speed * delta));
    if (Vector3::Distance(self->position(), target) >= kArrivalDistance) return false;
    // Counted as there: put exactly there, so that every leg starts on its waypoint.
    self->SetPosition(target);
    ++currentPositionsOrderIndex;
    // The route is a loop: with three entries the index goes 0, 1, 2 and back to 0.
    if (currentPositionsOrderIndex >= static_cast<int>(positionsOrder.size())) currentPositionsOrderIndex = 0;
    return true;
}

void EnemyMovement::TurnTowards(Vector3 direction, float rate, float delta) {
    Node* self = transform.Get();
    // An enemy standing on its waypoint has no direction to face and keeps its rotation.
    if (!self || direction.sqrMagnitude() < kEpsilon * kEpsilon) return;
    const Quaternion target = Quaternion::LookRotation(direction.normalized(), Vector3::up());
    // The product is the share of the turn made in this step: a rate of 5 and a step of 0.02 give
    // 0.1. NlerpRotation limits it to 1, so a long step cannot turn past the target.
    self->SetRotation(NlerpRotation(self->rotation(), target, rate * delta));
}

void EnemyMovement::LookAtMoveDirection(float delta) {
    Node* self = transform.Get();
    if (!self) return;
    const float rate = isTracking ? stats.trackingRotationSpeed : stats.rotationSpeed;
    Node* waypoint = CurrentWaypoint();
    if (!waypoint) {
        // Nowhere to go: a tracking enemy searches, turning slowly where it stands.
        if (isTracking)
            self->SetRotation(Quaternion::AngleAxis(kSearchTurnSpeed * delta, Vector3::up()) * self->rotation());
        return;
    }
    TurnTowards(waypoint->position() - self->position(), rate, delta);
}

void EnemyMovement::LookAtTransform(const Node* player, float delta) {
    Node* self = transform.Get();
    if (!self || !player) return;
    TurnTowards(player->position() - self->position(), stats.catchingRotationSpeed, delta);
}

void EnemyMovement::ToTrackingMode(std::vector<Ref<Node>> trackingPositions, std::vector<int> trackingPositionsOrder) {
    Node* self = transform.Get();
    Scene* scene = self ? self->scene() : nullptr;
    if (!scene) {
        // Without a world nothing can be seen: the route is taken and no waypoint chosen.
        isTracking = true;
        positions = std::move(trackingPositions);
        positionsOrder = std::move(trackingPositionsOrder);
        // CurrentWaypoint answers null for a negative index, which leads LookAtMoveDirection to
        // the searching turn.
        currentPositionsOrderIndex = -1;
        return;
    }
    ToTrackingMode(std::move(trackingPositions), std::move(trackingPositionsOrder), PhysicsSightQueries(*scene));
}

void EnemyMovement::ToTrackingMode(std::vector<Ref<Node>> trackingPositions, std::vector<int> trackingPositionsOrder,
                                   const SightQueries& sight) {
    isTracking = true;
    positions = std::move(trackingPositions);
    positionsOrder = std::move(trackingPositionsOrder);
    // Infinity lets the first waypoint in clear sight win over it; if none is in sight, chosen
    // stays -1.
    float best = std::numeric_limits<float>::infinity();
    int chosen = -1;
    Node* self = transform.Get();
    const Vector3 from = self ? self->position() : Vector3{};
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const Node* waypoint = positions[i].Get();
        if (!waypoint) continue;
        const Vector3 to = waypoint->position() - from;
        const float distance = to.magnitude();
        SightHit hit;
        // At distance 0 there is no direction to divide out, so the ray is skipped and the
        // waypoint counts as in sight.
        if (distance > 0 && sight.Raycast(from, to / distance, distance, Obstacles, hit)) continue;
        // Strictly less, so of two waypoints equally far away the earlier one is kept.
        if (distance < best) {
            best = distance;
            chosen = static_cast<int>(i);
        }
    }
    currentPositionsOrderIndex = chosen;
}

}  // namespace hm
