/*
 * Moves a node along a list of points and ends its flight on request. Init loads the path, after
 * which each MoveProjectile call picks the step for the path's kind; that step turns the node,
 * moves it and then tests for arrival. Steps hand on their progress through targetIndex_, and
 * callers read the direction and the arrival flag between steps. Stop closes the gate that
 * MoveProjectile tests first, and Init does not reopen it.
 */
#include "projectile/projectile_movement.hpp"

#include "platform/assets/type_registry.hpp"
#include "platform/core/node.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "projectile/node_removal.hpp"

namespace hm {

HM_REGISTER_ASSET(ProjectileMovement)

bool SamePoint(Vector3 a, Vector3 b) {
    // Squared lengths are compared, which avoids a square root; the test is strict, so points
    // exactly kArrivalDistance apart still differ.
    return (a - b).sqrMagnitude() < ProjectileMovement::kArrivalDistance * ProjectileMovement::kArrivalDistance;
}

void ProjectileMovement::Fields(FieldVisitor& f) {
    f("linearSpeed", linearSpeed);
    f("reflectiveSpeed", reflectiveSpeed);
    f("curvedSpeed", curvedSpeed);
    f("collideObsDestroyAfter", collideObsDestroyAfter);
    f("MoveDirection", moveDirection_);
    f("movementType", movementType_);
    f("pathPositions", pathPositions_);
    f("targetIndex", targetIndex_);
    f("canMove", canMove_);
    f("ReachedToTargetPoint", reachedToTargetPoint_);
}

void ProjectileMovement::Init(TrajectoryType type, std::vector<Vector3> path) {
    movementType_ = type;
    // The path is taken by value and moved in, so later changes to the caller's vector cannot bend
    // a flight under way.
    pathPositions_ = std::move(path);
    targetIndex_ = 1;  // the projectile starts on point 0
    reachedToTargetPoint_ = false;
}

const Vector3* ProjectileMovement::Target() const {
    // With a single point, index 1 is not below size 1, so the result is null, as it is for an
    // empty path. The negative test must come before the cast to an unsigned index.
    if (targetIndex_ < 0 || targetIndex_ >= static_cast<int>(pathPositions_.size())) return nullptr;
    return &pathPositions_[static_cast<std::size_t>(targetIndex_)];
}

void ProjectileMovement::RestInPlace() {
    moveDirection_ = Vector3::zero();
    reachedToTargetPoint_ = true;
}

void ProjectileMovement::MoveProjectile(Node& targetToMove, float delta) {
    // A stopped flight also keeps its last direction and arrival flag, because nothing below runs.
    if (!canMove_) return;
    switch (movementType_) {
        case TrajectoryType::Linear: LinearMovement(targetToMove, delta); break;
        case TrajectoryType::Curved: CurvedMovement(targetToMove, delta); break;
        case TrajectoryType::Reflective: ReflectiveMovement(targetToMove, delta); break;
        default: RestInPlace(); break;  // a kind of path the game has no flight for
    }
}

void ProjectileMovement::LinearMovement(Node& targetToMove, float delta) {
    const Vector3* target = Target();
    if (!target) return RestInPlace();
    // Turning comes before moving: on the landing step the direction still points along the
    // flight, while measured afterwards, from the target to itself, it would be zero.
    RotateToDirection(targetToMove, targetToMove.position(), *target, delta);
    targetToMove.SetPosition(Vector3::MoveTowards(targetToMove.position(), *target, linearSpeed * delta));
    // A linear path has two points: the index never advances.
    if (SamePoint(targetToMove.position(), *target) && IsLastIndex()) reachedToTargetPoint_ = true;
}

void ProjectileMovement::ReflectiveMovement(Node& targetToMove, float delta) {
    StepAlongCorners(targetToMove, reflectiveSpeed, delta);
}

void ProjectileMovement::CurvedMovement(Node& targetToMove, float delta) {
    StepAlongCorners(targetToMove, curvedSpeed, delta);
}

void ProjectileMovement::StepAlongCorners(Node& targetToMove, float speed, float delta) {
    const Vector3* target = Target();
    if (!target) return RestInPlace();
    RotateToDirection(targetToMove, targetToMove.position(), *target, delta);
    targetToMove.SetPosition(Vector3::MoveTowards(targetToMove.position(), *target, speed * delta));
    if (!SamePoint(targetToMove.position(), *target)) return;
    // On a path of three points, reaching point 1 raises the index to 2; reaching point 2 sets the
    // flag and leaves the index there, so Target() stays valid on later steps.
    if (IsLastIndex()) {
        reachedToTargetPoint_ = true;
    } else {
        ++targetIndex_;  // the next point is aimed at from the next step on
    }
}

void ProjectileMovement::RotateToDirection(Node& targetToMove, Vector3 from, Vector3 to, float /*delta*/) {
    // Nearly equal points give zero instead of normalizing a tiny difference, whose direction
    // would be meaningless.
    moveDirection_ = SamePoint(from, to) ? Vector3::zero() : (to - from).normalized();
    // A zero vector has no heading to look along, so the node keeps its previous rotation.
    if (moveDirection_ == Vector3::zero()) return;
    targetToMove.SetRotation(Quaternion::LookRotation(moveDirection_, Vector3::up()));
}

void ProjectileMovement::Stop(Node& transform) {
    canMove_ = false;
    if (auto* mesh = transform.GetComponentInChildren<MeshRenderer>()) mesh->SetEnabled(false);
    if (auto* body = transform.GetComponentInChildren<Rigidbody>()) body->SetKinematic(true);
}

void ProjectileMovement::Disable(Node& transform) {
    // Stopping first keeps the node still and its first mesh hidden while the removal delay runs.
    Stop(transform);
    RemoveNodeAfter(transform, collideObsDestroyAfter);
}

}  // namespace hm
