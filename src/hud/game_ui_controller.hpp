// GameUiController: the in-level HUD. For now it keeps the two counters the level needs (the
// bullets left and the enemies left), runs the out-of-bullets rule and records how the level
// ended; the panels, buttons and texts of the full HUD build on it.
//
// A level is over at the first PlayerWin or PlayerLose: later calls (a second surrender, the
// out-of-bullets loss after a win) do not change the recorded outcome.
#pragma once

#include "input/floating_joystick.hpp"
#include "platform/core/component.hpp"
#include "platform/core/node.hpp"
#include "platform/core/singleton.hpp"

namespace hm {

// How the level ended, from the first PlayerWin or PlayerLose call.
enum class LevelOutcome : int { None = 0, Won = 1, Lost = 2 };

class GameUiController : public Component, public Singleton<GameUiController> {
    HM_COMPONENT(GameUiController)
public:
    Ref<FloatingJoystick> floatingJoystick;  // looked up in the scene at start

    void Fields(FieldVisitor& f) override { f("floatingJoystick", floatingJoystick); }

    void Awake() override;
    void Start() override;

    // After a shot: shows the bullets left; the last bullet switches the joystick off and,
    // unless the level is finished 2 seconds later, loses it 1 second after that.
    void RefreshBulletCount();
    // Recounts the enemies left: the sum of EnemyCount over the level's active positions.
    void UpdateEnemyCountValues();
    void PlayerWin();
    void PlayerLose();

    int bulletCount() const { return bulletCount_; }
    int enemyCount() const { return enemyCount_; }
    LevelOutcome outcome() const { return outcome_; }
    // "won", "lost" or "none".
    static const char* OutcomeName(LevelOutcome outcome);

private:
    void RecordOutcome(LevelOutcome outcome);
    void LoseUnlessFinished();

    int bulletCount_ = 0;  // as last shown
    int enemyCount_ = 0;   // as last shown
    LevelOutcome outcome_ = LevelOutcome::None;
};

}  // namespace hm
