// GameUiController: the in-level HUD. For now it shows the two counters the level needs (the
// bullets left, with the selected character's icon, and the enemies left), runs the
// out-of-bullets rule and records how the level ended; the panels and buttons of the full HUD
// build on it.
//
// A level is over at the first PlayerWin or PlayerLose: later calls (a second surrender, the
// out-of-bullets loss after a win) do not change the recorded outcome.
#pragma once

#include "input/floating_joystick.hpp"
#include "platform/core/component.hpp"
#include "platform/core/node.hpp"
#include "platform/core/singleton.hpp"
#include "platform/ui/text.hpp"

namespace hm {

// How the level ended, from the first PlayerWin or PlayerLose call.
enum class LevelOutcome : int { None = 0, Won = 1, Lost = 2 };

class GameUiController : public Component, public Singleton<GameUiController> {
    HM_COMPONENT(GameUiController)
public:
    // The bullet counter.
    struct BulletCountSettings {
        Ref<Node> Text;            // carries the text of the bullets left in this level
        Ref<Node> IconsContainer;  // one child per character, named after it; all start hidden

        void Fields(FieldVisitor& f) {
            f("Text", Text);
            f("IconsContainer", IconsContainer);
        }
    };
    // The enemy counter.
    struct EnemyCountSettings {
        Ref<ui::Text> text;  // the enemies left at the level's active positions

        void Fields(FieldVisitor& f) { f("text", text); }
    };

    BulletCountSettings bulletCountSettings;
    EnemyCountSettings enemyCountSettings;
    Ref<FloatingJoystick> floatingJoystick;  // looked up in the scene at start

    void Fields(FieldVisitor& f) override {
        f("bulletCountSettings", bulletCountSettings);
        f("enemyCountSettings", enemyCountSettings);
        f("floatingJoystick", floatingJoystick);
    }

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
    // Bullet text and the selected character's icon.
    void InitBullets();
    void ShowBulletCount();
    void RecordOutcome(LevelOutcome outcome);
    void LoseUnlessFinished();

    int bulletCount_ = 0;  // as last shown
    int enemyCount_ = 0;   // as last shown
    LevelOutcome outcome_ = LevelOutcome::None;
};

}  // namespace hm
