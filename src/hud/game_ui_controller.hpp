// GameUiController: the in-level HUD. It runs the trajectory selector with the reflective
// and curved stock, the bullet counter with the selected character's icon, the enemy
// counter, the silence, super-shot and slow-motion buttons with their stock, the pause
// panel and the back key, the out-of-bullets loss, the buttons that restart the level, go
// on to the next one or return to the main menu, and the two volume sliders. It also ends
// the level (level_end.cpp): PlayerWin and PlayerLose settle the score, stars, gold and
// progress at once and reveal them on the end panel.
//
// A level settles once: a second PlayerWin or PlayerLose (a guard catching the player during
// the win's two seconds, a last bullet landing after the win) shows and writes nothing.
//
// Pausing freezes the level: scaled time stands still (see Time::paused), so no physics
// step, guard, bullet, delayed action or slow-motion countdown advances behind the panel.
//
// The odd spellings (`Slowotion`) are fixed names of the game's files and wired calls: never
// correct them (docs/architecture.md, "Names that look misspelt").
#pragma once

#include <string>

#include "input/floating_joystick.hpp"
#include "level/game_enums.hpp"
#include "platform/core/component.hpp"
#include "platform/core/node.hpp"
#include "platform/core/singleton.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace hm {

// How the level ended, from the first PlayerWin or PlayerLose call.
enum class LevelOutcome : int { None = 0, Won = 1, Lost = 2 };

class GameUiController : public Component, public Singleton<GameUiController> {
    HM_COMPONENT(GameUiController)
public:
    // The trajectory selector: one of the four nodes shows the selected shape.
    struct TrajectoryTypeButtons {
        Ref<Node> LinearTrajectoryBtn;
        Ref<Node> ReflectedTrajectoryBtn;       // has a child "not_available"
        Ref<Node> CurvedTrajectoryBtn;          // curved left; has a child "not_available"
        Ref<Node> CurvedTrajectoryInvertedBtn;  // curved right; has a child "not_available"
        Ref<ui::Text> ReflectedCount;           // reflective stock
        Ref<ui::Text> CurvedLeftCount;          // curved stock (one stock for both sides)
        Ref<ui::Text> CurvedRightCount;

        void Fields(FieldVisitor& f) {
            f("LinearTrajectoryBtn", LinearTrajectoryBtn);
            f("ReflectedTrajectoryBtn", ReflectedTrajectoryBtn);
            f("CurvedTrajectoryBtn", CurvedTrajectoryBtn);
            f("CurvedTrajectoryInvertedBtn", CurvedTrajectoryInvertedBtn);
            f("ReflectedCount", ReflectedCount);
            f("CurvedLeftCount", CurvedLeftCount);
            f("CurvedRightCount", CurvedRightCount);
        }
    };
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
    // The end panel. Every animated node starts at scale 0 and btnNextLevel not interactable.
    struct EndLevelMenu {
        Ref<Node> LevelEndOverlayPanel;  // with an image: activated and tinted behind the panel
        Ref<Node> levelEndPanel;         // scaled in first
        Ref<Node> starOne;
        Ref<Node> starTwo;
        Ref<Node> starThree;
        Ref<Node> levelCompleteText;  // the headline; "Mission Failed" on a loss
        Ref<Node> excellent;          // 3 stars
        Ref<Node> good;               // 1 star
        Ref<Node> bad;                // a loss
        Ref<Node> nice;               // 2 stars
        Ref<Node> scoreTextHolder;
        Ref<ui::Text> scoreText;
        Ref<Node> goldTextHolder;
        Ref<ui::Text> goldText;
        Ref<Node> btnMainMenu;
        Ref<Node> btnRestartLevel;
        Ref<Node> btnNextLevel;
        float transitionTime = 0.3f;  // seconds: the base duration T of the reveal
        int MaxLevels = 0;            // levels numbered below it can offer a next level
        int MaxPortLevels = 0;        // the number of the last port level
        int MaxForestLevels = 0;      // forest levels numbered below it offer a next level

        void Fields(FieldVisitor& f) {
            f("LevelEndOverlayPanel", LevelEndOverlayPanel);
            f("levelEndPanel", levelEndPanel);
            f("starOne", starOne);
            f("starTwo", starTwo);
            f("starThree", starThree);
            f("levelCompleteText", levelCompleteText);
            f("excellent", excellent);
            f("good", good);
            f("bad", bad);
            f("nice", nice);
            f("scoreTextHolder", scoreTextHolder);
            f("scoreText", scoreText);
            f("goldTextHolder", goldTextHolder);
            f("goldText", goldText);
            f("btnMainMenu", btnMainMenu);
            f("btnRestartLevel", btnRestartLevel);
            f("btnNextLevel", btnNextLevel);
            f("transitionTime", transitionTime);
            f("MaxLevels", MaxLevels);
            f("MaxPortLevels", MaxPortLevels);
            f("MaxForestLevels", MaxForestLevels);
        }
    };
    // The special-mode buttons and the pause panel. A mode button's "Fill" child at scale 1
    // means the mode is armed, at scale 0 off; its stock shows at "button/Image/count".
    struct CommonUiElements {
        Ref<Node> Slowotion;  // its first image (on it or below) is the slow-motion countdown
        Ref<Node> ButtonSilence;
        Ref<Node> ButtonSuperBullet;
        Ref<Node> PauseMenuPanel;
        Ref<ui::Image> MenuBackdrop;
        float transitionSpeed = 0.25f;  // seconds

        void Fields(FieldVisitor& f) {
            f("Slowotion", Slowotion);
            f("ButtonSilence", ButtonSilence);
            f("ButtonSuperBullet", ButtonSuperBullet);
            f("PauseMenuPanel", PauseMenuPanel);
            f("MenuBackdrop", MenuBackdrop);
            f("transitionSpeed", transitionSpeed);
        }
    };

    TrajectoryTypeButtons trajectoryTypeButtons;
    BulletCountSettings bulletCountSettings;
    EnemyCountSettings enemyCountSettings;
    EndLevelMenu endLevelMenu;
    CommonUiElements commonUiElements;
    Ref<FloatingJoystick> floatingJoystick;  // looked up in the scene at start
    Sequence currentSequence;  // the end panel's reveal or the resume fade (run-time only)

    void Fields(FieldVisitor& f) override {
        f("trajectoryTypeButtons", trajectoryTypeButtons);
        f("bulletCountSettings", bulletCountSettings);
        f("enemyCountSettings", enemyCountSettings);
        f("endLevelMenu", endLevelMenu);
        f("commonUiElements", commonUiElements);
        f("floatingJoystick", floatingJoystick);
    }

    void Awake() override;
    void Start() override;
    void Update() override;

    // --- handlers bound to the HUD's controls ---------------------------------------------
    // 0 reflective (curved left for a character without reflective shots), 1 curved left,
    // 2 curved right, 3 linear; the shape changes only with stock of it left.
    void OnTrajectoryClicked(int type);
    void OnSilenceBulletClicked();
    void OnSuperShootClicked();
    void OnSlowMotionClicked();
    void OnPauseButtonClicked();
    void OnResumeClicked();
    void OnRestartClicked();
    void OnNextLevelClicked();
    void OnMainMenuClicked();
    void OnMusicSliderChanged(float value);
    void OnSoundsSliderChanged(float value);
    // The back key: pauses while playing, resumes while paused.
    void OnOSBackClicked();

    // --- called by the rest of the level --------------------------------------------------
    // After a shot: shows the bullets left; the last bullet switches the joystick off and,
    // unless the level is finished 2 seconds later, loses it 1 second after that.
    void RefreshBulletCount();
    // Recounts the enemies left: the sum of EnemyCount over the level's active positions.
    void UpdateEnemyCountValues();
    // After every shot: spends the stock of the armed modes and of the shot's shape.
    void OnPlayerShoot();
    // The level is won: scores, rates, pays and saves at once, then reveals the panel.
    void PlayerWin();
    // The level is lost: "Mission Failed", no stars, no reward; only PlayedGames is counted.
    void PlayerLose();

    // --- read by the run summary and tests -----------------------------------------------
    int bulletCount() const { return bulletCount_; }
    int enemyCount() const { return enemyCount_; }
    LevelOutcome outcome() const { return outcome_; }
    // Stars and gold paid by the win (0 and 0 until then, and on a loss).
    int stars() const { return stars_; }
    int goldReward() const { return goldReward_; }
    bool nextLevelOffered() const;
    // "won", "lost" or "none".
    static const char* OutcomeName(LevelOutcome outcome);

private:
    // --- counters and selector (game_ui_controller.cpp) ----------------------------------
    void InitBullets();
    void ShowBulletCount();
    void LoseUnlessFinished();
    void SetLastUserTrajectoryType();
    void HideAllTrajectoryButtons();
    void ShowTrajectoryButton(const Ref<Node>& button);
    void UpdateControlValues();
    void InitModeFill(const Ref<Node>& button, std::string_view stockKey, bool& mode);
    // Arms or disarms a mode button: tweens its "Fill" and sets the mode. False when empty.
    void ToggleMode(const Ref<Node>& button, std::string_view stockKey, bool& mode);
    void DisarmMode(const Ref<Node>& button, bool& mode);
    void Pause(bool withClick);
    void LeaveTo(int buildIndex, bool withClick);

    // --- level end (level_end.cpp) --------------------------------------------------------
    // The first end of the level; false for any later one.
    bool Settle(LevelOutcome outcome);
    void RevealOverlay();
    int AddRemainingBulletBonus();
    Sequence BuildRevealSequence(int stars);
    void OfferNextLevelIfAllowed(int level);

    int bulletCount_ = 0;  // as last shown
    int enemyCount_ = 0;   // as last shown
    LevelOutcome outcome_ = LevelOutcome::None;
    int stars_ = 0;
    int goldReward_ = 0;
};

}  // namespace hm
