// PlayerController: the player character's central component. It runs the player's state
// machine (Cover, Pick, ChangingPositions, Surrender), turns the joystick's press, drag and
// release into stepping out, stepping back and firing, moves the character between the
// cover and aim points of its position every physics step, aims the bones and draws the
// path preview after every animation pass, counts the enemies hit at the current position,
// sends the character on when the position is cleared, wins the level at the last position
// and surrenders when an enemy catches it.
//
// A level holds one player node per character, each named after it; at creation every node
// but the selected character's removes itself, and the one that stays becomes Instance.
//
// The per-character work is done by settings objects wired together at start: movement,
// aiming, trajectory, shooting, weapon and floating texts are shared for the whole run;
// only the animation settings are copied per player.
#pragma once

#include <vector>

#include "level/game_enums.hpp"
#include "platform/core/component.hpp"
#include "platform/core/delegate.hpp"
#include "platform/core/math.hpp"
#include "platform/core/node.hpp"
#include "platform/core/singleton.hpp"

namespace hm {

class PlayerMovement;
class PlayerPositions;
class PlayerAiming;
class PlayerAnimation;
class PlayerAimTrajectory;
class PlayerShooting;
class PlayerWeapon;
class PlayerUiManager;
class FloatingJoystick;
class LineRenderer;

class PlayerController : public Component, public Singleton<PlayerController> {
    HM_COMPONENT(PlayerController)
public:
    using OnPlayerShootCallback = Delegate<>;
    using OnPlayerSurrender = Delegate<>;

    Ref<PlayerMovement> movement;
    bool imISelected = false;  // becomes Instance without asking the profile
    PlayerState state = PlayerState::Cover;
    std::vector<Ref<PlayerPositions>> positions;  // in visiting order
    int currentPositionIndex = 0;  // the position the player is at or running to
    float minInputMagnitude = 0.5f;  // joystick length between cover and aiming, in base radii
    Ref<PlayerAiming> aiming;
    std::vector<Ref<Node>> bones;  // turned towards the aim
    Vector3 lastAimDirection;      // the aim last applied to the bones
    Ref<PlayerAnimation> animation;  // a private copy from start on
    Ref<PlayerAimTrajectory> trajectory;
    Ref<Node> shootPoint;  // the muzzle: the preview starts and bullets leave here
    Ref<LineRenderer> lineRenderer;  // the preview; its points are the path of a shot
    Ref<PlayerShooting> shooting;
    Ref<Node> SoundZone;  // the visual of the hearing range
    OnPlayerShootCallback onPlayerShootCallback;  // after every shot
    Ref<PlayerWeapon> weapon;
    Ref<PlayerUiManager> uiManager;
    float deltaTime = 0;          // scaled time of the current physics step or frame
    float unscaledDeltaTime = 0;  // unscaled frame time
    Ref<FloatingJoystick> joystick;  // the level's joystick, found at start
    OnPlayerSurrender OnPlayerSurrenderEvent;

    void Fields(FieldVisitor& f) override;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    // --- read by other parts of the level ------------------------------------------------
    Vector3 Position() const { return node().position(); }
    PlayerState State() const { return state; }
    PlayerShooting* Shooting() const;
    PlayerUiManager* UiManager() const;
    // Shots fired in this level so far (for the run summary).
    int ShotsFired() const { return shotsFired_; }

    // Whether this node is the character selected in the profile; removes the node if not.
    bool IsImITheSelectedCharacter();
    // The name of the level's character that plays for the profile's `selected` one.
    std::string CharacterToPlay(const std::string& selected);

    // --- called by projectiles, enemies and the animation ---------------------------------
    // `other` is the enemy collider's node the bullet hit.
    void HeadHitEnemy(Node* other, float damage, Vector3 Force, Vector3 Torque);
    void BodyHitEnemy(Node* other, float damage, Vector3 Force, Vector3 Torque);
    void Surrender();
    void OnShootEnd();

    // --- the HUD's shot kind ---------------------------------------------------------------
    void SetTrajectoryType(TrajectoryType type);
    TrajectoryType GetTrajectoryType() const;
    void SetTrajectoryCurvedDirection(TrajectoryCurveDirection direction);
    TrajectoryCurveDirection GetTrajectoryCurvedDirection() const;

    // True when the player is at (or running to) the last position and it holds no enemies.
    bool IsAllEnemiesEliminatedAndLevelFinish() const;

    // --- joystick and position callbacks ---------------------------------------------------
    void OnJoystickDown();
    void OnJoystickDragging();
    void OnJoystickUp();
    void OnPlayerCanPassPositions();

private:
    PlayerPositions* CurrentPosition() const;
    bool IsLastPosition() const;
    float JoystickMagnitude() const;
    void HitEnemy(Node* other, float damage, Vector3 force, Vector3 torque);
    void StepToPoint(const Node* point);
    void FireShot();
    void DrawPreviewOfAFlick();
    void BackToCover();
    void MoveOnToNextPosition();
    void ArriveAtPosition();
    void SetShotLayerWeight(float weight);

    int shotsFired_ = 0;
};

}  // namespace hm
