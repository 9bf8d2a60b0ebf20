// GameManager: the level's singleton. It carries the level's settings as the designer
// entered them (bullets, star thresholds), the score rules, the joystick's clamp range, the
// bullet-height offset, the running score and whether play runs or is paused. At creation
// it fixes the frame pacing and finds the level's positions holder, HUD and slow-motion
// component below itself, so every other part of the level reaches them through Instance.
//
// Winning or losing does not change gameState: it only says whether play runs or the pause
// panel is open. A pause freezes the level's time (Time::SetPaused), not only its input.
#pragma once

#include "level/game_enums.hpp"
#include "level/time_manager.hpp"
#include "platform/core/component.hpp"
#include "platform/core/singleton.hpp"

namespace hm {

class GameUiController;
class PositionsManager;

class GameManager : public Component, public Singleton<GameManager> {
    HM_COMPONENT(GameManager)
public:
    // This level's settings and running counters.
    struct LevelSettings {
        int RemainingBullets = 0;  // bullets still available; each shot takes one
        int Score = 0;             // the running score; may become negative
        int threeStarsScore = 0;   // final score from which the level earns three stars
        int twoStarsScore = 0;     // final score from which it earns two

        void Fields(FieldVisitor& f) {
            f("RemainingBullets", RemainingBullets);
            f("Score", Score);
            f("threeStarsScore", threeStarsScore);
            f("twoStarsScore", twoStarsScore);
        }
    };
    // Points per scoring event.
    struct ScoreList {
        int Shoot = 0;            // added for every shot fired
        int KillEnemy = 0;        // added when an enemy dies
        int RemainingBullet = 0;  // added per bullet left when the level ends
        int EnemyTracking = 0;    // taken off each time an enemy is alerted

        void Fields(FieldVisitor& f) {
            f("Shoot", Shoot);
            f("KillEnemy", KillEnemy);
            f("RemainingBullet", RemainingBullet);
            f("EnemyTracking", EnemyTracking);
        }
    };
    // The joystick's input is clamped to these after every drag, in joystick radii (-1..1).
    struct JoystickLimits {
        float minX = -1;
        float maxX = 1;
        float minY = -1;
        float maxY = 1;

        void Fields(FieldVisitor& f) {
            f("minX", minX);
            f("maxX", maxX);
            f("minY", minY);
            f("maxY", maxY);
        }
    };
    // When active with a non-zero targetY, this level's bullets fly targetY above the
    // player's normal bullet height.
    struct TemporaryBulletYTarget {
        bool isActive = false;
        float targetY = 0;

        void Fields(FieldVisitor& f) {
            f("isActive", isActive);
            f("targetY", targetY);
        }
    };

    LevelSettings levelSettings;
    ScoreList scoreList;
    JoystickLimits joystickLimits;
    Ref<TimeManager> timeManager;  // found at creation
    TemporaryBulletYTarget temporaryBulletYTarget;
    GameState gameState = GameState::InGame;

    void Fields(FieldVisitor& f) override {
        f("levelSettings", levelSettings);
        f("scoreList", scoreList);
        f("joystickLimits", joystickLimits);
        f("timeManager", timeManager);
        f("temporaryBulletYTarget", temporaryBulletYTarget);
        f("gameState", gameState);
    }

    void Awake() override;
    void Start() override;

    // Play runs (InGame) or the pause panel is open (InMenu). Paused, the level's scaled
    // time stands still: nothing can happen to the player behind the panel.
    void SetGameState(GameState state);

    // Found at creation among this node and its active descendants.
    PositionsManager* positionsManager() const;
    GameUiController* gameUiController() const;

private:
    Ref<PositionsManager> positionsManager_;
    Ref<GameUiController> gameUiController_;
};

}  // namespace hm
