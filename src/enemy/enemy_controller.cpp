/*
 * Runs one guard. Timers count down in Update, and FixedUpdate reads them to switch a state
 * machine between standing and walking, on the patrol route and again on the tracking route. Awake
 * has to run first: it gives the guard its own module copies and connects them, so that the cone's
 * search results pass through the perception filter into OnPlayerDetected or OnEnemyDetected, and
 * a deadly hit passes through the health module into OnDie. The handlers set the state directly,
 * and the next FixedUpdate acts on it. A module may be null, and each use checks for that.
 */
#include "enemy/enemy_controller.hpp"

#include <memory>

#include "enemy/enemy_animation.hpp"
#include "enemy/enemy_effects.hpp"
#include "enemy/enemy_field_of_view.hpp"
#include "enemy/enemy_health.hpp"
#include "enemy/enemy_movement.hpp"
#include "enemy/enemy_ui_manager.hpp"
#include "enemy/field_of_view.hpp"
#include "level/game_manager.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/time.hpp"
#include "platform/physics/rigidbody.hpp"
#include "player/player_controller.hpp"
#include "player/positions_manager.hpp"

namespace hm {

HM_REGISTER_COMPONENT(EnemyController)

void EnemyController::Fields(FieldVisitor& f) {
    f("state", state);
    f("movement", movement);
    f("canMove", canMove);
    f("positions", positions);
    f("positionsOrder", positionsOrder);
    f("trackingPositions", trackingPositions);
    f("trackingPositionsOrder", trackingPositionsOrder);
    f("timeBetweenNormalMovement", timeBetweenNormalMovement);
    f("localTimeBetweenNormalMovement", localTimeBetweenNormalMovement);
    f("timeBetweenTrackingMovement", timeBetweenTrackingMovement);
    f("localTimeBetweenTrackingMovement", localTimeBetweenTrackingMovement);
    f("stopTimeWhenDetectDieTeammate", stopTimeWhenDetectDieTeammate);
    f("localStopTimeWhenDetectDieTeammate", localStopTimeWhenDetectDieTeammate);
    f("positionsChildName", positionsChildName);
    f("trackingPositionsChildName", trackingPositionsChildName);
    // The two delegate tokens are not visited: the Add calls in Awake hand them out anew.
    f("isTracking", isTracking_);
    f("animation", animation);
    f("deltaTime", deltaTime);
    f("headBone", headBone);
    f("deadForceBone", deadForceBone);
    f("health", health);
    f("fieldOfView", fieldOfView);
    f("fieldOfViewVisualisation", fieldOfViewVisualisation);
    f("FOV", FOV);
    f("enemyEffects", enemyEffects);
    f("uiManager", uiManager);
}

// Adds the minus sign itself, so the penalty is passed as a positive number: 20 gives "-20 !!",
// while -20 would give "--20 !!".
std::string EnemyController::TrackingPenaltyText(int penalty) {
    return std::string("-").append(std::to_string(penalty)).append(" !!");
}

// Modules hold state of one guard, such as its health and its place on the route. With 100 health
// in a shared asset, a hit of 40 has to leave one guard at 60 and the others at 100. A null module
// stays null, and a failed clone makes it null, which the rest of the class treats as a module the
// guard does not have.
template <class T>
void EnemyController::MakePrivateCopy(Ref<T>& module) {
    const T* shared = module.Get();
    if (!shared) return;
    std::unique_ptr<T> copy = CloneAs(*shared);
    // The copy lives as long as the scene.
    module = copy ? static_cast<T*>(scene().AdoptAsset(std::move(copy))) : nullptr;
}

// --- creation -------------------------------------------------------------------------------

void EnemyController::Awake() {
    FOV = node().GetComponentInChildren<FieldOfView>();

    // The copies come before any wiring, because init, Init and the Add calls below write into the
    // modules and would otherwise change the shared assets.
    MakePrivateCopy(movement);
    MakePrivateCopy(animation);
    MakePrivateCopy(health);
    MakePrivateCopy(fieldOfView);
    MakePrivateCopy(enemyEffects);
    MakePrivateCopy(uiManager);

    // init takes both lists by value. The controller keeps its own, which OnDie reads to find the
    // route's container.
    if (EnemyMovement* walker = movement.Get()) walker->init(&node(), positions, positionsOrder);
    if (EnemyAnimation* animator = animation.Get()) animator->animator = node().GetComponent<Animator>();
    if (EnemyHealth* life = health.Get())
        life->OnDieEvent.Add(this, [this](Vector3 force, Vector3 torque) { OnDie(force, torque); });
    EnemyFieldOfView* perception = fieldOfView.Get();
    if (perception) perception->Init(FOV.Get(), fieldOfViewVisualisation.Get());
    if (EnemyUiManager* texts = uiManager.Get()) texts->Init(&node());
    if (perception) {
        if (FieldOfView* cone = FOV.Get()) {
            Ref<EnemyFieldOfView> filter(perception);
            cone->callBackWhenTargetFound.Add(this, [filter](const std::vector<Ref<Node>>& found) {
                if (EnemyFieldOfView* f = filter.Get()) f->TargetFound(found);
            });
        }
        // Both tokens are kept so that each handler can later remove its own subscription and
        // leave the other in place.
        playerDetectedToken_ = perception->PlayerDetectedCallback.Add(this, [this](Node* player) { OnPlayerDetected(player); });
        enemyDetectedToken_ = perception->EnemyDetectedCallback.Add(this, [this](Node* enemy) { OnEnemyDetected(enemy); });
    }
    MoveRouteContainersToTheLevel();
    // Filled here but run down only while tracking, so the stand time counts from the alert and
    // not from creation.
    localStopTimeWhenDetectDieTeammate = stopTimeWhenDetectDieTeammate;
}

// Without a level, a PositionsManager or its holder node, the containers stay children of the
// enemy and are carried along as it moves.
void EnemyController::MoveRouteContainersToTheLevel() {
    GameManager* level = GameManager::Instance.Get();
    PositionsManager* holder = level ? level->positionsManager() : nullptr;
    Node* routes = holder ? holder->positions.Get() : nullptr;
    if (!routes) return;
    // Found first, moved after: both are direct children of this node.
    Node* patrol = nullptr;
    Node* tracking = nullptr;
    for (Node* child : node().children()) {
        if (!patrol && child->name() == positionsChildName) patrol = child;
        if (!tracking && child->name() == trackingPositionsChildName) tracking = child;
    }
    // The waypoints stay where they were authored while the enemy walks.
    if (patrol) patrol->SetParent(routes, true);
    if (tracking) tracking->SetParent(routes, true);
}

// --- every frame and step ---------------------------------------------------------------------

bool EnemyController::IsDie() const {
    // A guard without a health module counts as alive, whatever hits it.
    const EnemyHealth* life = health.Get();
    return life && life->IsDie();
}

EnemyUiManager* EnemyController::UiManager() const { return uiManager.Get(); }

void EnemyController::Update() {
    deltaTime = Time::deltaTime();
    // The timers have no floor and go on below zero while the guard walks. That does no harm, as
    // arrival sets them anew and FixedUpdate asks only whether they have reached 0.
    localTimeBetweenNormalMovement -= deltaTime;
    localTimeBetweenTrackingMovement -= deltaTime;
    if (isTracking_) localStopTimeWhenDetectDieTeammate -= deltaTime;
}

bool EnemyController::WalkStep() {
    EnemyMovement* walker = movement.Get();
    EnemyAnimation* animator = animation.Get();
    if (!walker) return false;
    if (!walker->HasWaypoint()) {
        // Nowhere to walk (see the header): stand, and search on the spot while tracking.
        if (animator) animator->ToNormalIdle();
        walker->LookAtMoveDirection(deltaTime);
        return false;
    }
    if (animator) animator->ToNormalWalk();
    const bool arrived = walker->GoToNextPosition(deltaTime);
    // Turning comes after the step: on arrival the route has already moved on to its next
    // waypoint, so the guard begins to face that one at once.
    walker->LookAtMoveDirection(deltaTime);
    return arrived;
}

void EnemyController::FixedUpdate() {
    // Update stores its own time in the same field, so it is written again before WalkStep and the
    // radius growth use it.
    deltaTime = Time::deltaTime();
    if (IsDie()) return;
    EnemyAnimation* animator = animation.Get();
    switch (state) {
        case EnemyState::Idle:
            if (animator) animator->ToNormalIdle();
            // Only the state changes here; the first walking step is taken in the next
            // FixedUpdate.
            if (localTimeBetweenNormalMovement <= 0 && canMove) state = EnemyState::Walk;
            break;
        case EnemyState::Walk:
            // WalkStep also returns false when there is no waypoint, so such a guard stays in this
            // state and stands.
            if (WalkStep()) {
                state = EnemyState::Idle;
                localTimeBetweenNormalMovement = timeBetweenNormalMovement;
            }
            break;
        case EnemyState::IdleCombat:
            if (animator) animator->ToNormalIdle();
            if (EnemyFieldOfView* perception = fieldOfView.Get()) perception->ToTrackingViewRadius(deltaTime);
            // Both waits must be over. With a stand time of 2 and a pause of 1, the first wait
            // after the alert lasts 2 seconds; at later waypoints the stand time is already used
            // up and only the pause of 1 counts.
            if (!(localStopTimeWhenDetectDieTeammate > 0) && localTimeBetweenTrackingMovement <= 0)
                state = EnemyState::WalkCombat;
            break;
        case EnemyState::WalkCombat:
            if (WalkStep()) {
                state = EnemyState::IdleCombat;
                localTimeBetweenTrackingMovement = timeBetweenTrackingMovement;
            }
            break;
        case EnemyState::CatchingPlayer:
            // Nothing in this switch leaves the state. The turn is repeated each step to follow
            // the player, and a null player leaves the rotation as it is.
            if (EnemyMovement* walker = movement.Get()) {
                const PlayerController* player = PlayerController::Instance.Get();
                walker->LookAtTransform(player ? &player->node() : nullptr, deltaTime);
            }
            break;
        case EnemyState::Dead:
            break;
    }
}

void EnemyController::LateUpdate() {
    if (EnemyFieldOfView* perception = fieldOfView.Get()) perception->FollowOnYAxis(headBone.Get());
}

// --- news from outside ------------------------------------------------------------------------

void EnemyController::ToTrackingMode() {
    // Takes effect once: a second shot neither restarts the stand time nor chooses a waypoint
    // again.
    if (isTracking_ || IsDie()) return;
    isTracking_ = true;
    state = EnemyState::IdleCombat;
    // The walker keeps a tracking flag of its own, which selects its speeds and allows the
    // searching turn. The lists are copied, as in Awake.
    if (EnemyMovement* walker = movement.Get()) walker->ToTrackingMode(trackingPositions, trackingPositionsOrder);
    if (EnemyAnimation* animator = animation.Get()) animator->ToTrackingMode();
}

void EnemyController::OnPlayerDetected(Node*) {
    if (IsDie()) return;
    // Unsubscribing makes the catch happen once: TargetFound checks for subscribers before it
    // calls.
    if (EnemyFieldOfView* perception = fieldOfView.Get()) perception->PlayerDetectedCallback.Remove(playerDetectedToken_);
    if (EnemyAnimation* animator = animation.Get()) animator->ToCatchingMode();
    state = EnemyState::CatchingPlayer;
    if (PlayerController* player = PlayerController::Instance.Get()) player->Surrender();
    if (EnemyUiManager* texts = uiManager.Get()) texts->DisplayNegative("!");
}

void EnemyController::OnEnemyDetected(Node* enemy) {
    if (isTracking_ || IsDie()) return;
    // The node passed in is the one with the animator. Awake takes the animator from the
    // controller's own node, so the teammate's controller is looked up right there.
    const EnemyController* teammate = enemy ? enemy->GetComponent<EnemyController>() : nullptr;
    // A living teammate is ignored before the subscription is removed, so the guard goes on
    // watching for a dead one.
    if (!teammate || !teammate->IsDie()) return;
    if (EnemyFieldOfView* perception = fieldOfView.Get()) perception->EnemyDetectedCallback.Remove(enemyDetectedToken_);
    // Comes before the level is looked up, so the guard is alerted even without a level; only the
    // score and the text depend on it.
    ToTrackingMode();
    GameManager* level = GameManager::Instance.Get();
    if (!level) return;
    level->levelSettings.Score -= level->scoreList.EnemyTracking;
    if (EnemyUiManager* texts = uiManager.Get()) texts->DisplayNegative(TrackingPenaltyText(level->scoreList.EnemyTracking));
}

void EnemyController::TakeDamage(float amount, Vector3 Force, Vector3 Torque) {
    // A deadly hit runs OnDie inside this call, so the blood below is emitted after the guard has
    // died. Hits on a dead guard still spray.
    if (EnemyHealth* life = health.Get()) life->TakeDamage(amount, Force, Torque);
    const Node* bone = deadForceBone.Get();
    if (const EnemyEffects* effects = enemyEffects.Get(); effects && bone)
        effects->EmitBloodEffect(scene(), bone->position(), Force.normalized());
}

void EnemyController::OnDie(Vector3 Force, Vector3 Torque) {
    // Health is already at 0 or below when this runs, so IsDie is true throughout. The animator
    // goes off before the impulses, which then act on bones it no longer drives.
    if (EnemyAnimation* animator = animation.Get()) animator->Disable();
    state = EnemyState::Dead;
    if (Node* bone = deadForceBone.Get()) {
        if (Rigidbody* body = bone->GetComponent<Rigidbody>()) {
            body->AddImpulse(Force);
            body->AddAngularImpulse(Torque);
        }
    }
    if (Node* shown = fieldOfViewVisualisation.Get()) shown->SetActive(false);
    if (FieldOfView* cone = FOV.Get()) cone->DisableDetection();
    // The containers may have been moved out of the enemy, so they are destroyed separately. Each
    // is found as the parent of its route's first waypoint, and that whole parent goes: waypoints
    // must sit directly under a container of their own.
    for (const std::vector<Ref<Node>>* route : {&positions, &trackingPositions}) {
        if (route->empty()) continue;
        const Node* first = route->front().Get();
        if (Node* container = first ? first->parent() : nullptr) scene().Destroy(container);
    }
    GameManager* level = GameManager::Instance.Get();
    if (!level) return;
    level->levelSettings.Score += level->scoreList.KillEnemy;
    if (EnemyUiManager* texts = uiManager.Get())
        texts->DisplayPositive(std::string("+").append(std::to_string(level->scoreList.KillEnemy)));
}

}  // namespace hm
