// EnemyController: one guard's state machine (EnemyState: Idle, Walk, IdleCombat, WalkCombat,
// CatchingPlayer, Dead). It patrols its route, turns to tracking when it hears a shot or sees
// a dead teammate, makes the player surrender when its view cone finds him, and dies under
// the player's hits, its ragdoll falling with the killing impulse.
//
// The work is done by six settings assets, each replaced by a private copy at creation:
// movement (EnemyMovement), animation, health and blood (EnemyAnimation, EnemyHealth,
// EnemyEffects), perception (EnemyFieldOfView over the FieldOfView component found below the
// enemy) and floating texts (EnemyUiManager).
//
// The player's side reaches it as an EnemyTarget: hits (TakeDamage), a shot's noise
// (ToTrackingMode) and the texts over it (UiManager).
//
// Choices the design leaves open: a tracking guard whose route has no waypoint in clear sight
// stands searching where it is, turning slowly (EnemyMovement), and plays its idle while it
// does; a guard with no patrol waypoint stands. ToTrackingMode and the perception handlers do
// nothing once the guard is dead.
#pragma once

#include <string>
#include <vector>

#include "enemy/enemy_target.hpp"
#include "level/game_enums.hpp"
#include "platform/core/delegate.hpp"
#include "platform/core/node.hpp"

namespace hm {

class EnemyMovement;
class EnemyAnimation;
class EnemyHealth;
class EnemyFieldOfView;
class EnemyEffects;
class FieldOfView;

class EnemyController : public EnemyTarget {
    HM_COMPONENT(EnemyController)
public:
    EnemyState state = EnemyState::Idle;
    Ref<EnemyMovement> movement;
    bool canMove = true;                        // patrols at all (only Idle to Walk asks)
    std::vector<Ref<Node>> positions;           // patrol waypoints
    std::vector<int> positionsOrder;            // their visiting order; the first follows the last
    std::vector<Ref<Node>> trackingPositions;   // waypoints walked while tracking
    std::vector<int> trackingPositionsOrder;
    float timeBetweenNormalMovement = 0;        // pause at each patrol waypoint
    float localTimeBetweenNormalMovement = 0;   // its running timer
    float timeBetweenTrackingMovement = 1;      // pause at each tracking waypoint
    float localTimeBetweenTrackingMovement = 0;
    float stopTimeWhenDetectDieTeammate = 2;    // stand time after turning to tracking
    float localStopTimeWhenDetectDieTeammate = 0;
    std::string positionsChildName = "Positions";
    std::string trackingPositionsChildName = "TrackingPositions";
    Ref<EnemyAnimation> animation;
    float deltaTime = 0;                        // the current frame's or step's scaled time
    Ref<Node> headBone;                         // the view cone follows its local yaw
    Ref<Node> deadForceBone;                    // takes the killing impulse; blood sprays there
    Ref<EnemyHealth> health;
    Ref<EnemyFieldOfView> fieldOfView;
    Ref<Node> fieldOfViewVisualisation;         // the node that shows the cone
    Ref<FieldOfView> FOV;                       // found at creation
    Ref<EnemyEffects> enemyEffects;
    Ref<EnemyUiManager> uiManager;

    void Fields(FieldVisitor& f) override;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    EnemyState State() const { return state; }
    bool IsDie() const;
    bool isTracking() const { return isTracking_; }
    void SetIsTracking(bool tracking) { isTracking_ = tracking; }

    // --- EnemyTarget ------------------------------------------------------------------------
    void TakeDamage(float amount, Vector3 Force, Vector3 Torque) override;
    bool IsDead() const override { return IsDie(); }
    void ToTrackingMode() override;
    EnemyUiManager* UiManager() const override;

    // --- handlers ---------------------------------------------------------------------------
    void OnDie(Vector3 Force, Vector3 Torque);
    void OnPlayerDetected(Node* player);
    void OnEnemyDetected(Node* enemy);

    // The text shown over an enemy alerted by a dead teammate or a shot: "-20 !!".
    static std::string TrackingPenaltyText(int penalty);

private:
    template <class T>
    void MakePrivateCopy(Ref<T>& module);
    void MoveRouteContainersToTheLevel();
    // One walking step of Walk or WalkCombat; true on arrival.
    bool WalkStep();

    bool isTracking_ = false;
    DelegateToken playerDetectedToken_ = 0;
    DelegateToken enemyDetectedToken_ = 0;
};

}  // namespace hm
