// ProjectileMovement: a bullet's flight through the points of its path, one point after the
// other at a constant speed chosen by the kind of path, always facing the point it heads for.
// One step of flight per physics step; the projectile component feeds it the step time, reads
// its flight direction for hit impulses and stops or disables it after contacts.
//
// Every step moves towards the current target point by at most speed × step and lands exactly
// on it when nearer, so corners are flown exactly and no point is overshot; arriving at a
// corner ends the step (no leftover distance is carried into the next segment).
//
// A path of fewer than two points, or of a kind none of the three shapes, has nowhere to go:
// the projectile stays where it was spawned, its direction stays zero and it reports arrival
// on its first step (so the projectile's arrival check removes it like any bullet that ended
// in open space). No step ever reads a point the path does not have.
//
// A settings asset: each projectile flies a private copy, the speeds come from the shared one.
#pragma once

#include <vector>

#include "level/game_enums.hpp"
#include "platform/assets/asset.hpp"
#include "platform/core/math.hpp"

namespace hm {

class Node;

class ProjectileMovement : public Asset {
    HM_ASSET(ProjectileMovement)
public:
    float linearSpeed = 0;      // units per second along a Linear path
    float reflectiveSpeed = 0;  // along a Reflective path
    float curvedSpeed = 0;      // along a Curved path
    float collideObsDestroyAfter = 0.4f;  // seconds from Disable to the node's removal

    void Fields(FieldVisitor& f) override;

    void Init(TrajectoryType type, std::vector<Vector3> path);
    // One flight step of `targetToMove`; nothing once stopped.
    void MoveProjectile(Node& targetToMove, float delta);
    void LinearMovement(Node& targetToMove, float delta);
    void ReflectiveMovement(Node& targetToMove, float delta);
    void CurvedMovement(Node& targetToMove, float delta);
    // Sets MoveDirection from `from` to `to` and turns the node along it at once (unless zero).
    void RotateToDirection(Node& targetToMove, Vector3 from, Vector3 to, float delta);
    // Freezes the flight, hides the first mesh and makes the first rigid body kinematic.
    void Stop(Node& transform);
    // Stop, and remove the node collideObsDestroyAfter seconds later.
    void Disable(Node& transform);

    // Unit vector towards the current target as of the last step's start; zero on the target.
    Vector3 MoveDirection() const { return moveDirection_; }
    // The last point of the path has been reached.
    bool ReachedToTargetPoint() const { return reachedToTargetPoint_; }

    TrajectoryType movementType() const { return movementType_; }
    const std::vector<Vector3>& pathPositions() const { return pathPositions_; }
    int targetIndex() const { return targetIndex_; }
    bool canMove() const { return canMove_; }

    // Positions closer than this count as the same point.
    static constexpr float kArrivalDistance = 1e-5f;

private:
    // The shared rule of reflective and curved paths: corners advance the target.
    void StepAlongCorners(Node& targetToMove, float speed, float delta);
    // The point flown to, or null when the path has no point at targetIndex.
    const Vector3* Target() const;
    bool IsLastIndex() const { return targetIndex_ == static_cast<int>(pathPositions_.size()) - 1; }
    // A path with no point left to fly to: the projectile rests where it is.
    void RestInPlace();

    Vector3 moveDirection_;
    TrajectoryType movementType_ = TrajectoryType::Linear;
    std::vector<Vector3> pathPositions_;
    int targetIndex_ = 1;
    bool canMove_ = true;
    bool reachedToTargetPoint_ = false;
};

// Whether two positions count as the same point (closer than kArrivalDistance).
bool SamePoint(Vector3 a, Vector3 b);

}  // namespace hm
