/*
 * Runs the player as a state machine: cover, aiming, running between positions, surrender.
 * Joystick events step out, step back and fire; FixedUpdate moves the body by the state, and
 * LateUpdate turns the bones and draws the preview, whose points FireShot hands over as the
 * bullet's path. Hits lower the current position's enemy count, and a position's signal starts the
 * run to the next one, or the win. Start has to wire the joystick, positions and helper assets
 * before these paths do anything.
 */
#include "player/player_controller.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "enemy/enemy_target.hpp"
#include "enemy/player_ui_manager.hpp"
#include "hud/game_ui_controller.hpp"
#include "input/floating_joystick.hpp"
#include "level/camera_controller.hpp"
#include "level/game_manager.hpp"
#include "platform/anim/animator.hpp"
#include "platform/assets/method_registry.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/core/log.hpp"
#include "platform/core/loggable_text.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/time.hpp"
#include "platform/render/camera_shake.hpp"
#include "platform/render/line_renderer.hpp"
#include "player/player_aiming.hpp"
#include "player/player_animation.hpp"
#include "player/player_movement.hpp"
#include "player/player_positions.hpp"
#include "player/player_shooting.hpp"
#include "player/player_weapon.hpp"
#include "profile/player_prefs_contoller.hpp"
#include "projectile/player_aim_trajectory.hpp"
#include "services/zorvik.hpp"

namespace hm {

HM_REGISTER_COMPONENT(PlayerController)
HM_REGISTER_METHOD(PlayerController, OnShootEnd)
HM_REGISTER_METHOD(PlayerController, Surrender)

void PlayerController::Fields(FieldVisitor& f) {
    f("movement", movement);
    f("imISelected", imISelected);
    f("state", state);
    f("positions", positions);
    f("currentPositionIndex", currentPositionIndex);
    f("minInputMagnitude", minInputMagnitude);
    f("aiming", aiming);
    f("bones", bones);
    f("lastAimDirection", lastAimDirection);
    f("animation", animation);
    f("trajectory", trajectory);
    f("shootPoint", shootPoint);
    f("lineRenderer", lineRenderer);
    f("shooting", shooting);
    f("SoundZone", SoundZone);
    f("weapon", weapon);
    f("uiManager", uiManager);
    f("deltaTime", deltaTime);
    f("unscaledDeltaTime", unscaledDeltaTime);
    f("joystick", joystick);
}

// --- creation and start ------------------------------------------------------------------

void PlayerController::Awake() {
    // A character marked as selected in its data becomes the instance without a look at the saved
    // choice; the others compare their own name with it.
    if (imISelected) {
        Instance = this;
        return;
    }
    if (IsImITheSelectedCharacter()) RegisterInstance(this);
}

bool PlayerController::IsImITheSelectedCharacter() {
    const std::string selected = PlayerPrefsContoller::GetSelectedCharacterName();
    Log::Info("Selected character: " + LoggableText(selected));
    Log::Info("Selected character: " + LoggableText(selected));
    const std::string playing = CharacterToPlay(selected);
    // The node's name is the character's identity. Each character that gets here decides for
    // itself, so CharacterToPlay must give them all the same answer, or the level could end up
    // with two players or none.
    if (playing == node().name()) {
        if (playing != selected)
            Log::Warning("Selected character " + LoggableText(selected) + " is not in this level: playing " + playing);
        node().SetActive(true);
        return true;
    }
    scene().Destroy(&node());
    return false;
}

namespace {
// The character a first run selects (PlayerPrefsContoller's first-run defaults).
constexpr std::string_view kDefaultCharacter = "Rio";
}  // namespace

// The selected character when the level has it. A stored name that names none of the level's
// characters (edited by hand, or read as "" after a failed check) would otherwise leave the
// level with no character at all: then the first-run default plays, or the level's first one.
std::string PlayerController::CharacterToPlay(const std::string& selected) {
    std::vector<PlayerController*> players = scene().FindObjectsOfType<PlayerController>(true);
    const auto named = [&players](std::string_view name) {
        return std::any_of(players.begin(), players.end(),
                           [name](const PlayerController* player) { return player->node().name() == name; });
    };
    if (named(selected)) return selected;
    if (named(kDefaultCharacter)) return std::string(kDefaultCharacter);
    // The empty list is checked because front() needs an element; the selected name then goes back
    // unchanged.
    return players.empty() ? selected : players.front()->node().name();
}

void PlayerController::Start() {
    joystick = scene().FindObjectOfType<FloatingJoystick>();
    if (Joystick* stick = joystick.Get()) {
        stick->onPointureDownDelegate.Add(this, [this] { OnJoystickDown(); });
        stick->onPointureDraggingDelegate.Add(this, [this] { OnJoystickDragging(); });
        stick->onPointureUpDelegate.Add(this, [this] { OnJoystickUp(); });
    }
    // The handler is not told which position signalled: whichever it is, the player leaves the
    // current one.
    for (const Ref<PlayerPositions>& position : positions)
        if (position) position->onPlayerCanPassPositions.Add(this, [this] { OnPlayerCanPassPositions(); });

    // The animation settings hold this player's animator: each player gets its own copy.
    if (const PlayerAnimation* shared = animation.Get()) {
        // The scene takes ownership of the copy and the member only refers to it. If copying fails
        // the member becomes null, so the shared settings are not written to and the guarded
        // animation calls are skipped.
        std::unique_ptr<PlayerAnimation> copy = CloneAs(*shared);
        animation = copy ? static_cast<PlayerAnimation*>(scene().AdoptAsset(std::move(copy))) : nullptr;
    }
    if (PlayerMovement* mover = movement.Get()) mover->Init(&node());
    // Has to follow the copying above: Init stores the node and animator in the asset, and on the
    // shared one players would overwrite each other's.
    if (PlayerAnimation* animator = animation.Get()) animator->Init(&node());
    if (PlayerAimTrajectory* path = trajectory.Get()) path->Init(shootPoint.Get(), lineRenderer.Get());
    if (PlayerWeapon* weapons = weapon.Get()) weapons->Init(&node());
    if (PlayerShooting* shots = shooting.Get()) shots->Init(&node(), SoundZone.Get());
    if (PlayerUiManager* texts = uiManager.Get()) texts->Init(&node());
}

PlayerShooting* PlayerController::Shooting() const { return shooting.Get(); }

PlayerUiManager* PlayerController::UiManager() const { return uiManager.Get(); }

// --- every physics step and frame --------------------------------------------------------

void PlayerController::FixedUpdate() {
    const GameManager* manager = GameManager::Instance.Get();
    // Without a manager, or in any other game state, the body stands still, even in the middle of
    // a run.
    if (!manager || manager->gameState != GameState::InGame) return;
    deltaTime = Time::deltaTime();
    unscaledDeltaTime = Time::unscaledDeltaTime();

    PlayerPositions* position = CurrentPosition();
    // Cover and Pick steer towards their point on every step, so changing the state alone is
    // enough to make the player step out or back.
    switch (state) {
        case PlayerState::Cover:
            if (position) StepToPoint(position->CoverPoint.Get());
            break;
        case PlayerState::Pick:
            if (position) StepToPoint(position->AimPoint.Get());
            break;
        case PlayerState::ChangingPositions:
            // A true result is taken as the end of the run. ArriveAtPosition then sets the state
            // to Cover, so this case is not entered again for the same run.
            if (PlayerMovement* mover = movement.Get(); mover && mover->MoveThroughWaypoints(unscaledDeltaTime))
                ArriveAtPosition();
            break;
        case PlayerState::Surrender:
            break;
    }
}

void PlayerController::StepToPoint(const Node* point) {
    PlayerMovement* mover = movement.Get();
    if (!mover || !point) return;
    mover->ToggleMoveTo(point->position(), unscaledDeltaTime);
    mover->ToggleRotateTo(point->rotation(), unscaledDeltaTime);
}

void PlayerController::LateUpdate() {
    // Runs while paused too: the bones keep aiming and the preview keeps being drawn.
    deltaTime = Time::deltaTime();
    unscaledDeltaTime = Time::unscaledDeltaTime();
    PlayerAimTrajectory* path = trajectory.Get();

    // lastAimDirection carries the eased direction from frame to frame. With easing off the call
    // returns zero, so once easing is back on it starts from zero and not from the last aim.
    if (state == PlayerState::Cover) {
        // The bones ease back towards straight ahead, unless left to the animation.
        if (const PlayerAiming* aim = aiming.Get())
            lastAimDirection = aim->AimAtDirection(bones, lastAimDirection, node().forward(), deltaTime);
        if (path) path->HideTrajectory();
    } else if (state == PlayerState::Pick) {
        const Joystick* stick = joystick.Get();
        if (!stick) return;
        // Joystick x is world X and joystick y world Z, not normalised.
        lastAimDirection = Vector3{stick->LastDragHorizontal, 0, stick->LastDragVertical};
        if (const PlayerAiming* aim = aiming.Get()) aim->AimAtDirection(bones, lastAimDirection);
        if (!path) return;
        // At or below the threshold only the line disappears; the bones above still follow the
        // last drag.
        if (stick->Magnitude() > minInputMagnitude) path->DrawTrajectory(stick->Horizontal(), stick->Vertical());
        else path->HideTrajectory();
    }
}

// --- the joystick --------------------------------------------------------------------------

float PlayerController::JoystickMagnitude() const {
    const Joystick* stick = joystick.Get();
    return stick ? stick->Magnitude() : 0.0f;
}

void PlayerController::OnJoystickDown() {
    // Undoes the switch-off in ArriveAtPosition; until this press the bones are left to the
    // animation.
    if (PlayerAiming* aim = aiming.Get()) aim->EnableSmoothResetBones = true;
}

void PlayerController::OnJoystickDragging() {
    const float magnitude = JoystickMagnitude();
    // Both comparisons are strict, so a magnitude exactly on the threshold changes nothing: with a
    // threshold of 0.2, a drag of 0.2 keeps the player in cover or aiming, whichever it was.
    if (state == PlayerState::Cover && magnitude > minInputMagnitude) {
        state = PlayerState::Pick;
        if (PlayerAnimation* animator = animation.Get()) animator->CoverToPick();
        if (PlayerShooting* shots = shooting.Get()) shots->DisplaySoundZone();
    } else if (state == PlayerState::Pick && magnitude < minInputMagnitude) {
        BackToCover();
    }
}

void PlayerController::OnJoystickUp() {
    // A release in cover, during a run or after surrender fires nothing.
    if (state != PlayerState::Pick) return;
    // Unlike in dragging, a magnitude exactly on the threshold counts as too weak here, and the
    // shot is called off.
    if (JoystickMagnitude() <= minInputMagnitude) return BackToCover();
    // Must come before FireShot, which reads its path from the line.
    DrawPreviewOfAFlick();
    FireShot();
}

// A flick can step out and release in one frame, before any frame drew the preview: the
// preview is drawn now from the joystick's input, so the bullet flies where the flick pointed.
// Whatever the preview then holds is the shot's path, even fewer than two points (an arc cut
// at the muzzle by cover, a shape that draws nothing): the shot is fired, spent, scored and
// heard all the same, and its bullet rests where it was spawned (docs/deliberate-differences.md).
void PlayerController::DrawPreviewOfAFlick() {
    const LineRenderer* line = lineRenderer.Get();
    PlayerAimTrajectory* path = trajectory.Get();
    const Joystick* stick = joystick.Get();
    // Two points or more mean that a preview is already drawn, and it is kept as the path.
    if (!line || line->positionCount() >= 2 || !path || !stick) return;
    path->DrawTrajectory(stick->Horizontal(), stick->Vertical());
}

// Takes back what OnJoystickDragging did on stepping out: the state, the aiming parameter and the
// sound zone. The body returns on its own, as FixedUpdate now steers to the cover point.
void PlayerController::BackToCover() {
    state = PlayerState::Cover;
    if (PlayerAnimation* animator = animation.Get()) animator->PickToCover();
    if (PlayerShooting* shots = shooting.Get()) shots->HideSoundZone();
}

void PlayerController::FireShot() {
    // The preview as last drawn is the bullet's path.
    std::vector<Vector3> path;
    if (const LineRenderer* line = lineRenderer.Get()) line->GetPositions(path);
    // The points are moved out, so `path` must not be read after this line.
    if (PlayerShooting* shots = shooting.Get()) shots->Shoot(GetTrajectoryType(), std::move(path), shootPoint.Get());
    // The count and the callback do not depend on the shooting asset or on the number of points.
    // The state stays Pick until OnShootEnd or another change ends it.
    ++shotsFired_;
    onPlayerShootCallback.Invoke();
    if (PlayerAnimation* animator = animation.Get()) animator->ShootOnce();
    SetShotLayerWeight(1);
}

void PlayerController::SetShotLayerWeight(float weight) {
    // Layer 1 of the player's animator carries the shooting pose.
    if (PlayerAnimation* animator = animation.Get()) animator->SetLayerWeight(1, weight);
    else if (Animator* own = node().GetComponent<Animator>()) own->SetLayerWeight(1, weight);
}

void PlayerController::OnShootEnd() {
    // After surrender nothing is touched, so a late end of the shot cannot bring the player back
    // to cover.
    if (state == PlayerState::Surrender) return;
    SetShotLayerWeight(0);
    // The shot layer is released even during a run, but the state is kept: setting Cover now would
    // break off the run and steer the player straight to the new position's cover point.
    if (state == PlayerState::ChangingPositions) return;
    state = PlayerState::Cover;
    if (PlayerAnimation* animator = animation.Get()) animator->PickToCover();
    SetShotLayerWeight(0);
    if (PlayerShooting* shots = shooting.Get()) shots->HideSoundZone();
}

// --- hits, positions and the run to the next one -----------------------------------------

PlayerPositions* PlayerController::CurrentPosition() const {
    // The negative test comes first because the cast below would turn -1 into a huge index.
    // Callers take null as having no position.
    if (currentPositionIndex < 0 || currentPositionIndex >= static_cast<int>(positions.size())) return nullptr;
    return positions[static_cast<std::size_t>(currentPositionIndex)].Get();
}

bool PlayerController::IsLastPosition() const {
    // With three positions, index 2 is the last. The size is cast before the subtraction, so an
    // empty list gives -1 and not a huge unsigned number.
    return currentPositionIndex == static_cast<int>(positions.size()) - 1;
}

// Head and body hits are handled alike; any difference has to come in with the damage, force and
// torque passed.
void PlayerController::HeadHitEnemy(Node* other, float damage, Vector3 Force, Vector3 Torque) {
    HitEnemy(other, damage, Force, Torque);
}

void PlayerController::BodyHitEnemy(Node* other, float damage, Vector3 Force, Vector3 Torque) {
    HitEnemy(other, damage, Force, Torque);
}

void PlayerController::HitEnemy(Node* other, float damage, Vector3 force, Vector3 torque) {
    // Every hit counts one enemy out; the position sends the player on once, at 0.
    if (PlayerPositions* position = CurrentPosition()) position->DecreaseEnemyCount();
    // The count has already dropped by now, and it drops even if no target is found for the node
    // that was hit.
    if (EnemyTarget* enemy = EnemyTarget::FindFor(other)) enemy->TakeDamage(damage, force, torque);
}

void PlayerController::OnPlayerCanPassPositions() {
    Zorvik::ExecuteAfterTime(*this, 1.0f, [this] { MoveOnToNextPosition(); });
}

void PlayerController::MoveOnToNextPosition() {
    // Checked when the delay ends, not when it starts, because the player may have surrendered in
    // that second. From the last position there is nowhere to go.
    if (state == PlayerState::Surrender || IsLastPosition()) return;
    PlayerPositions* leaving = CurrentPosition();
    if (!leaving) return;
    // The waypoints belong to the position being left, so it has to be looked up before the index
    // moves on.
    if (PlayerMovement* mover = movement.Get()) mover->PreparePassThroughWaypoint(leaving->Waypoints);
    state = PlayerState::ChangingPositions;
    // From here CurrentPosition means the destination, so hits scored during the run count against
    // its enemies.
    ++currentPositionIndex;
    if (PlayerAnimation* animator = animation.Get()) animator->PickOrCoverToRun();
    // LateUpdate does not touch the preview during a run, so a line still showing would stay on
    // screen.
    if (PlayerAimTrajectory* path = trajectory.Get()) path->HideTrajectory();
    if (PlayerShooting* shots = shooting.Get()) shots->HideSoundZone();

    // This asks about the destination: with three positions, leaving index 1 makes the index 2,
    // and an EnemyCount of 0 there means the win. The run still goes on, but the early return
    // leaves the camera and its shake as they are.
    if (IsAllEnemiesEliminatedAndLevelFinish()) {
        Zorvik::ExecuteAfterTime(*this, 2.0f, [] {
            GameManager* manager = GameManager::Instance.Get();
            if (GameUiController* hud = manager ? manager->gameUiController() : nullptr) hud->PlayerWin();
        });
        return;
    }
    if (CameraController* camera = CameraController::Instance.Get()) {
        camera->FollowPlayer = true;
        // The shake works around a rest position, so it is off while the camera travels and gets a
        // new one in ArriveAtPosition.
        if (CameraShake* shake = camera->GetComponent<CameraShake>()) shake->SetOn(false);
    }
}

void PlayerController::ArriveAtPosition() {
    Log::Info("Camera Canceled");
    state = PlayerState::Cover;
    if (PlayerAiming* aim = aiming.Get()) aim->EnableSmoothResetBones = false;
    if (PlayerAnimation* animator = animation.Get()) animator->RunToCover();
    if (CameraController* camera = CameraController::Instance.Get()) {
        camera->FollowPlayer = false;
        if (CameraShake* shake = camera->GetComponent<CameraShake>()) {
            // The shake's rest pose is in the camera's parent space: where the camera stands now.
            shake->SetRestPosition(camera->node().localPosition());
            // Switched on after the rest position is set, or it would start around the spot from
            // before the run.
            shake->SetOn(true);
        }
    }
}

bool PlayerController::IsAllEnemiesEliminatedAndLevelFinish() const {
    const PlayerPositions* position = CurrentPosition();
    // An index outside the list gives false, so a missing position does not count as a win.
    return position && position->EnemyCount == 0 && IsLastPosition();
}

// --- surrender -------------------------------------------------------------------------------

void PlayerController::Surrender() {
    // No path in this class leads out of this state: releases, pending moves and the end of a shot
    // all check it or need another state.
    state = PlayerState::Surrender;
    if (PlayerAnimation* animator = animation.Get()) animator->ToSurrender();
    if (PlayerAimTrajectory* path = trajectory.Get()) path->HideTrajectory();
    if (PlayerWeapon* weapons = weapon.Get()) {
        // The weapon is read again when the delay ends, so one cleared in the meantime is skipped.
        Zorvik::ExecuteAfterTime(*this, weapons->DelayToDropWeapon(), [this] {
            if (PlayerWeapon* dropping = weapon.Get()) dropping->DropWeapons();
        });
    }
    // Listeners hear of the surrender at once, while the lose screen waits a second.
    OnPlayerSurrenderEvent.Invoke();
    Zorvik::ExecuteAfterTime(*this, 1.0f, [] {
        GameManager* manager = GameManager::Instance.Get();
        if (GameUiController* hud = manager ? manager->gameUiController() : nullptr) hud->PlayerLose();
    });
}

// --- the HUD's shot kind -------------------------------------------------------------------

void PlayerController::SetTrajectoryType(TrajectoryType type) {
    // Without a trajectory the choice is dropped, and the getter keeps answering Linear.
    if (PlayerAimTrajectory* path = trajectory.Get()) path->type = type;
}

TrajectoryType PlayerController::GetTrajectoryType() const {
    const PlayerAimTrajectory* path = trajectory.Get();
    return path ? path->type : TrajectoryType::Linear;
}

void PlayerController::SetTrajectoryCurvedDirection(TrajectoryCurveDirection direction) {
    // Only the direction changes; the shot's type is set separately through SetTrajectoryType.
    if (PlayerAimTrajectory* path = trajectory.Get()) path->curveSettings.direction = direction;
}

TrajectoryCurveDirection PlayerController::GetTrajectoryCurvedDirection() const {
    const PlayerAimTrajectory* path = trajectory.Get();
    return path ? path->curveSettings.direction : TrajectoryCurveDirection::Left;
}

}  // namespace hm
