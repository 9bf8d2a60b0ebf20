// The shipped HUD's controls: the trajectory selector with its stock and marks, the mode
// buttons arming and spending their stock, slow motion, pause and resume in unscaled time
// with the back key, the volume sliders and the buttons that leave the level.
#include <gtest/gtest.h>

#include <string>

#include "hud/game_ui_controller.hpp"
#include "level/time_manager.hpp"
#include "platform/app/application.hpp"
#include "platform/core/input.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/slider.hpp"
#include "player/player_shooting.hpp"
#include "services/audio_manager.hpp"
#include "support/hud_level.hpp"

namespace hm {
namespace {

using Keys = PlayerPrefsKeys;

class HudControls : public testing::HudLevelTest {
protected:
    // The one selector node shown, or "" when none or several are.
    std::string ShownSelector() const {
        // Several shown nodes are joined with a plus sign, as in Linear+Reflected, so a comparison
        // with a single name fails and its message tells which nodes were on.
        std::string shown;
        for (const char* name : {"Linear", "Reflected", "CurvedLeft", "CurvedRight"})
            if (Hud(std::string("Trajectory/") + name)->activeSelf()) shown += shown.empty() ? name : std::string("+") + name;
        return shown;
    }
    bool MarkedNotAvailable(const std::string& selector) const {
        return Hud("Trajectory/" + selector + "/not_available")->activeSelf();
    }
    // What the player does after every shot (the HUD is subscribed).
    static void Shoot() { Player().onPlayerShootCallback.Invoke(); }
    static PlayerShooting& Shooting() { return *Player().Shooting(); }
    // The event is only queued; the frame that follows lets the HUD see it. No key release is
    // sent.
    void PressKey(KeyCode key) {
        InputEvent e;
        e.type = InputEventType::KeyDown;
        e.key = key;
        Input::Push(e);
        engine_.Frame(kFrame);
    }
};

TEST_F(HudControls, StartShowsTheStockAndThePlayersShape) {
    // The stock is set before Start because the HUD fills its counts and marks when the level
    // begins.
    SetStock(Keys::ReflectedShoots, 0);
    SetStock(Keys::CurvedShoots, 4);
    SetStock(Keys::Slowmotion, 1);
    SetStock(Keys::SilenceShoots, 5);
    SetStock(Keys::SuperShoot, 6);
    Start();
    EXPECT_EQ(ShownSelector(), "Linear");
    EXPECT_TRUE(MarkedNotAvailable("Reflected"));
    EXPECT_FALSE(MarkedNotAvailable("CurvedLeft"));
    EXPECT_FALSE(MarkedNotAvailable("CurvedRight"));
    EXPECT_EQ(TextAt("Trajectory/Reflected/ReflectedCount"), "0");
    // Left and right curves draw on one stock, so both nodes show the same number.
    EXPECT_EQ(TextAt("Trajectory/CurvedLeft/CurvedLeftCount"), "4");
    EXPECT_EQ(TextAt("Trajectory/CurvedRight/CurvedRightCount"), "4");
    EXPECT_EQ(TextAt("Slowotion/button/Image/count"), "1");
    EXPECT_EQ(TextAt("ButtonSilence/button/Image/count"), "5");
    EXPECT_EQ(TextAt("ButtonSuperBullet/button/Image/count"), "6");
    EXPECT_EQ(TextAt("BulletCount"), "3");
    EXPECT_TRUE(Hud("Icons/Rio")->activeSelf()) << "the selected character's icon";
    EXPECT_FALSE(Hud("Icons/Eva")->activeSelf());
    EXPECT_EQ(ScaleOf("ButtonSilence/Fill"), 0);
}

TEST_F(HudControls, EachSelectorCodeShowsItsNodeAndChangesTheShapeOnlyWithStock) {
    // The type and direction are what the player should have after the click, starting from Linear
    // and Left. The shown node is checked separately, because it can change while the shape does
    // not.
    struct Case {
        const char* character;
        int code, reflected, curved;
        const char* shown;  // "" keeps the node shown before (Linear)
        TrajectoryType type;
        TrajectoryCurveDirection direction;
    };
    using T = TrajectoryType;
    using D = TrajectoryCurveDirection;
    // For Rio the codes 0 to 3 stand for reflected, curved left, curved right and linear. For Bowi
    // code 0 already means curved left. A refused code 2 also has to leave the direction at Left.
    const Case cases[] = {
        {"Rio", 0, 1, 1, "Reflected", T::Reflective, D::Left},
        {"Rio", 0, 0, 1, "Reflected", T::Linear, D::Left},  // no stock: only the node changes
        {"Rio", 1, 1, 1, "CurvedLeft", T::Curved, D::Left},
        {"Rio", 1, 1, 0, "CurvedLeft", T::Linear, D::Left},
        {"Rio", 2, 1, 1, "CurvedRight", T::Curved, D::Right},
        {"Rio", 2, 1, 0, "CurvedRight", T::Linear, D::Left},
        {"Rio", 3, 0, 0, "Linear", T::Linear, D::Left},
        {"Rio", 7, 1, 1, "Linear", T::Linear, D::Left},  // an unknown code does nothing
        {"Bowi", 0, 1, 1, "CurvedLeft", T::Curved, D::Left},
        {"Bowi", 1, 1, 1, "Linear", T::Linear, D::Left},  // nothing for a character without reflective shots
        {"Thomas", 2, 1, 1, "CurvedRight", T::Curved, D::Right},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.character) + " code " + std::to_string(c.code);
        // Character and stock have to be in place before Start, which builds the HUD for this
        // case.
        PlayerPrefsContoller::SetSelectCharacter(c.character, 0);
        SetStock(Keys::ReflectedShoots, c.reflected);
        SetStock(Keys::CurvedShoots, c.curved);
        GameUiController& hud = Start();
        // Shape and direction live in shared settings and survive from the case before, so both
        // are put back to Linear and Left before the code under test is clicked.
        hud.OnTrajectoryClicked(3);
        Player().SetTrajectoryCurvedDirection(D::Left);
        hud.OnTrajectoryClicked(c.code);
        EXPECT_EQ(ShownSelector(), c.shown) << what;
        EXPECT_EQ(Player().GetTrajectoryType(), c.type) << what;
        EXPECT_EQ(Player().GetTrajectoryCurvedDirection(), c.direction) << what;
    }
}

// The shape is kept from the last level in the shared settings; the selector shows it, or
// straight when this level cannot fire it.
TEST_F(HudControls, TheKeptShapeIsShownAtStartOrFallsBackToStraight) {
    struct Case {
        const char* what;
        const char* character;
        TrajectoryType kept;
        TrajectoryCurveDirection direction;
        int reflected, curved;
        const char* shown;
        TrajectoryType type;
    };
    using T = TrajectoryType;
    using D = TrajectoryCurveDirection;
    const Case cases[] = {
        {"reflective with stock", "Rio", T::Reflective, D::Left, 1, 1, "Reflected", T::Reflective},
        {"curved right with stock", "Rio", T::Curved, D::Right, 1, 1, "CurvedRight", T::Curved},
        {"curved left with stock", "Rio", T::Curved, D::Left, 1, 1, "CurvedLeft", T::Curved},
        {"reflective without stock", "Rio", T::Reflective, D::Left, 0, 1, "Linear", T::Linear},
        {"curved without stock", "Rio", T::Curved, D::Left, 1, 0, "Linear", T::Linear},
        {"reflective for Bowi", "Bowi", T::Reflective, D::Left, 5, 5, "Linear", T::Linear},
    };
    for (const Case& c : cases) {
        // Two starts are needed. The first gives a player through whom the kept shape is written
        // to the shared settings; the second is the level that finds it there, with the new
        // character and stock.
        Start();
        Player().SetTrajectoryType(c.kept);
        Player().SetTrajectoryCurvedDirection(c.direction);
        PlayerPrefsContoller::SetSelectCharacter(c.character, 0);
        SetStock(Keys::ReflectedShoots, c.reflected);
        SetStock(Keys::CurvedShoots, c.curved);
        Start();
        EXPECT_EQ(ShownSelector(), c.shown) << c.what;
        EXPECT_EQ(Player().GetTrajectoryType(), c.type) << c.what;
    }
}

TEST_F(HudControls, TheSelectorsButtonsStepThroughTheShapes) {
    Start();
    // Each click goes to the node currently shown, since every node steps on to the next shape.
    // Four clicks come back round to Linear.
    Click("Trajectory/Linear");
    EXPECT_EQ(ShownSelector(), "Reflected");
    Click("Trajectory/Reflected");
    EXPECT_EQ(ShownSelector(), "CurvedLeft");
    Click("Trajectory/CurvedLeft");
    EXPECT_EQ(ShownSelector(), "CurvedRight");
    EXPECT_EQ(Player().GetTrajectoryCurvedDirection(), TrajectoryCurveDirection::Right);
    Click("Trajectory/CurvedRight");
    EXPECT_EQ(ShownSelector(), "Linear");
    EXPECT_EQ(Player().GetTrajectoryType(), TrajectoryType::Linear);
}

TEST_F(HudControls, TheLastCurvedShotFallsBackToLinearAndMarksBothCurvedNodes) {
    SetStock(Keys::CurvedShoots, 1);
    GameUiController& hud = Start();
    hud.OnTrajectoryClicked(1);
    ASSERT_EQ(Player().GetTrajectoryType(), TrajectoryType::Curved);
    // Only the callback is invoked and no bullet flies; the HUD's own handler spends the stock and
    // reacts when it reaches 0.
    Shoot();
    EXPECT_EQ(Stock(Keys::CurvedShoots), 0);
    EXPECT_EQ(Player().GetTrajectoryType(), TrajectoryType::Linear);
    EXPECT_TRUE(MarkedNotAvailable("CurvedLeft"));
    EXPECT_TRUE(MarkedNotAvailable("CurvedRight"));
    EXPECT_EQ(TextAt("Trajectory/CurvedRight/CurvedRightCount"), "0");
    EXPECT_EQ(ShownSelector(), "CurvedLeft") << "the selector still shows the shape that ran out";
}

TEST_F(HudControls, AReflectiveShotSpendsOnlyReflectiveStock) {
    SetStock(Keys::ReflectedShoots, 3);
    GameUiController& hud = Start();
    hud.OnTrajectoryClicked(0);
    Shoot();
    EXPECT_EQ(Stock(Keys::ReflectedShoots), 2);
    // Curved and silence stock keep the fixture's starting value of 2, so a shot charged to the
    // wrong stock would show here.
    EXPECT_EQ(Stock(Keys::CurvedShoots), 2);
    EXPECT_EQ(Stock(Keys::SilenceShoots), 2) << "silence is not armed";
    EXPECT_EQ(Player().GetTrajectoryType(), TrajectoryType::Reflective);
    EXPECT_EQ(TextAt("Trajectory/Reflected/ReflectedCount"), "2");
}

TEST_F(HudControls, SilenceArmedWithTwoLastsTwoShotsAndDisarmsWithTheFillTweeningOut) {
    SetStock(Keys::SilenceShoots, 2);
    GameUiController& hud = Start();
    hud.OnSilenceBulletClicked();
    EXPECT_TRUE(Shooting().IsInSilenceMode);
    EXPECT_EQ(Stock(Keys::SilenceShoots), 2) << "arming spends nothing";
    // Gives the fill time to tween in, so the scale is checked at its end value.
    Seconds(1);
    EXPECT_EQ(ScaleOf("ButtonSilence/Fill"), 1);

    Shoot();
    EXPECT_EQ(Stock(Keys::SilenceShoots), 1);
    EXPECT_TRUE(Shooting().IsInSilenceMode);
    EXPECT_EQ(TextAt("ButtonSilence/button/Image/count"), "1");

    // The second shot takes the stock from 1 to 0, and that, not another tap, switches the mode
    // off.
    Shoot();
    EXPECT_EQ(Stock(Keys::SilenceShoots), 0);
    EXPECT_FALSE(Shooting().IsInSilenceMode);
    // The fill takes twice the HUD's transition time. It is checked halfway, where it must be
    // strictly between 0 and 1, and again just after the end.
    const float tween = 2 * hud.commonUiElements.transitionSpeed;
    Seconds(tween / 2);
    EXPECT_GT(ScaleOf("ButtonSilence/Fill"), 0) << "tweening out";
    EXPECT_LT(ScaleOf("ButtonSilence/Fill"), 1);
    Seconds(tween / 2 + 0.05f);
    EXPECT_EQ(ScaleOf("ButtonSilence/Fill"), 0);

    hud.OnSilenceBulletClicked();
    EXPECT_FALSE(Shooting().IsInSilenceMode) << "no stock: the tap is ignored";
}

TEST_F(HudControls, SilenceIgnoresTapsWhileAimingAndSuperShotDoesNot) {
    GameUiController& hud = Start();
    // Pick is the aiming state. Silence refuses the tap here although it has stock, so the state
    // alone is the reason.
    Player().state = PlayerState::Pick;
    hud.OnSilenceBulletClicked();
    EXPECT_FALSE(Shooting().IsInSilenceMode);
    hud.OnSuperShootClicked();
    EXPECT_TRUE(Shooting().IsInSuperShootMode);
    Seconds(1);
    hud.OnSuperShootClicked();
    EXPECT_FALSE(Shooting().IsInSuperShootMode) << "a second tap disarms";
    // Arming and disarming leave the stock alone; it is a shot that spends it.
    EXPECT_EQ(Stock(Keys::SuperShoot), 2);
}

// The shared shooting settings keep a mode armed from the last level.
TEST_F(HudControls, AModeLeftArmedShowsArmedAtStartAndIsSwitchedOffWithoutStock) {
    // This first level only gives access to the shared shooting settings, where the mode is then
    // left armed for the next one.
    Start();
    Shooting().IsInSuperShootMode = true;
    Start();
    EXPECT_EQ(ScaleOf("ButtonSuperBullet/Fill"), 1);
    EXPECT_TRUE(Shooting().IsInSuperShootMode);

    SetStock(Keys::SuperShoot, 0);
    Start();
    EXPECT_EQ(ScaleOf("ButtonSuperBullet/Fill"), 0);
    EXPECT_FALSE(Shooting().IsInSuperShootMode) << "no super shot fired for free behind an empty button";
    // With the mode off, a shot must not charge the empty stock.
    Shoot();
    EXPECT_EQ(Stock(Keys::SuperShoot), 0) << "the stock does not go below zero";
}

TEST_F(HudControls, SlowMotionSpendsAUseAndASecondPressStopsItWithoutARefund) {
    SetStock(Keys::Slowmotion, 2);
    GameUiController& hud = Start();
    TimeManager& time = *Manager().timeManager;
    hud.OnSlowMotionClicked();
    EXPECT_TRUE(time.IsInSlowmotion);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.05f);
    // A use is paid when slow motion starts, so stopping it early gives nothing back.
    EXPECT_EQ(Stock(Keys::Slowmotion), 1);
    EXPECT_EQ(TextAt("Slowotion/button/Image/count"), "1");
    ui::Image* ring = Hud("Slowotion")->GetComponent<ui::Image>();
    ASSERT_EQ(time.radialSlider.Get(), ring) << "the button's first image shows the countdown";

    // Stops well within the two seconds that a use lasts, so it is the second press that ends it.
    Seconds(0.5f);
    hud.OnSlowMotionClicked();
    EXPECT_FALSE(time.IsInSlowmotion);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(Stock(Keys::Slowmotion), 1);
    EXPECT_EQ(ring->fillAmount, 1) << "stock left: full again";

    // Takes the last use. This time it runs out by itself: 2.1 s is just past its two seconds.
    hud.OnSlowMotionClicked();
    Seconds(2.1f);
    EXPECT_FALSE(time.IsInSlowmotion);
    EXPECT_EQ(Stock(Keys::Slowmotion), 0);
    EXPECT_EQ(ring->fillAmount, 0) << "the last use ran out: empty";
    hud.OnSlowMotionClicked();
    EXPECT_FALSE(time.IsInSlowmotion) << "no stock";
}

TEST_F(HudControls, PauseAndResumeAnimateInUnscaledTimeAndTheBackKeyToggles) {
    GameUiController& hud = Start();
    const float t = hud.commonUiElements.transitionSpeed;
    PressKey(KeyCode::Escape);
    EXPECT_EQ(Manager().gameState, GameState::InMenu);
    EXPECT_TRUE(Time::paused());
    EXPECT_TRUE(Hud("MenuBackdrop")->activeSelf());
    // Waits one transition and a little more, so the tweens are checked at rest. The panel would
    // stay at its starting scale if they followed the stopped game time.
    Seconds(t + 0.05f);
    EXPECT_EQ(ScaleOf("PauseMenuPanel"), 1) << "the panel's tweens run while the level stands still";
    EXPECT_FLOAT_EQ(Hud("MenuBackdrop")->GetComponent<ui::Image>()->color.a, 0.7f);

    // Back does the same as Escape: it pauses during play and resumes from the pause menu.
    PressKey(KeyCode::Back);
    EXPECT_EQ(Manager().gameState, GameState::InGame);
    EXPECT_FALSE(Time::paused());
    Seconds(t + 0.05f);
    EXPECT_EQ(ScaleOf("PauseMenuPanel"), 0);
    EXPECT_FALSE(Hud("MenuBackdrop")->activeSelf()) << "the fade ends by hiding the backdrop";

    Click("Pause");
    EXPECT_EQ(Manager().gameState, GameState::InMenu);
    Seconds(t + 0.05f);
    Click("PauseMenuPanel/Resume");
    EXPECT_EQ(Manager().gameState, GameState::InGame);
}

// Nothing can happen to the player behind the pause panel: the out-of-bullets loss and a
// running slow motion wait, and go on from where they stood when play resumes.
TEST_F(HudControls, PausingHoldsTheLevelsDelayedLossAndItsSlowMotion) {
    GameUiController& hud = Start({.remainingBullets = 1});
    // The level starts with one bullet, and spending it by hand followed by a refresh is what
    // starts the countdown to the loss.
    Manager().levelSettings.RemainingBullets = 0;
    hud.RefreshBulletCount();  // the last bullet: lost 3 seconds later
    // Uses 2.5 of the 3 seconds, leaving half a second of game time before the loss.
    Seconds(2.5f);
    hud.OnSlowMotionClicked();
    hud.OnPauseButtonClicked();
    // Far longer than both the remaining loss delay and the slow motion, so either would have
    // ended if it kept running behind the panel.
    Seconds(30);
    EXPECT_EQ(hud.outcome(), LevelOutcome::None);
    EXPECT_TRUE(Manager().timeManager->IsInSlowmotion);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.05f);

    hud.OnResumeClicked();
    // At a time scale of 0.05, 1.9 real seconds are only 0.095 s of game time. The loss stands at
    // about 2.6 of 3 s, and the slow motion has 0.1 real seconds left.
    Seconds(1.9f);  // the slow motion runs its two real seconds, the loss waits in game time
    EXPECT_TRUE(Manager().timeManager->IsInSlowmotion);
    EXPECT_EQ(hud.outcome(), LevelOutcome::None);
    // Slow motion ends after the first 0.1 s; the other 1.1 s run at full speed and carry the
    // countdown past 3 s.
    Seconds(1.2f);
    EXPECT_EQ(hud.outcome(), LevelOutcome::Lost);
}

TEST_F(HudControls, AnEndedLevelDoesNotPause) {
    GameUiController& hud = Start();
    // The game state stays InGame after the end, so the state alone does not stop the key from
    // pausing.
    hud.PlayerLose();
    PressKey(KeyCode::Escape);
    EXPECT_EQ(Manager().gameState, GameState::InGame);
    EXPECT_FALSE(Time::paused()) << "the end panel's reveal keeps running";
}

TEST_F(HudControls, TheWindowLosingFocusPausesAndOnlyThePlayerResumes) {
    Start();
    Application::focusLost().Invoke();
    EXPECT_EQ(Manager().gameState, GameState::InMenu);
    // Losing focus only ever pauses. If it toggled as the back key does, this second loss would
    // start play again behind an unfocused window.
    Application::focusLost().Invoke();
    EXPECT_EQ(Manager().gameState, GameState::InMenu) << "a second loss does not resume";
}

TEST_F(HudControls, TheVolumeSlidersShowTheStoredVolumesAndStoreWhatThePlayerSets) {
    // Stored before Start, so that the sliders have to read them. The two values differ, which
    // would reveal sliders that were swapped.
    PlayerPrefsContoller::SetMusicVolume(0.2f);
    PlayerPrefsContoller::SetSoundsVolume(0.9f);
    Start();
    ui::Slider& music = *Hud("PauseMenuPanel/MusicSlider")->GetComponent<ui::Slider>();
    ui::Slider& sounds = *Hud("PauseMenuPanel/SoundsSlider")->GetComponent<ui::Slider>();
    EXPECT_FLOAT_EQ(music.value(), 0.2f);
    EXPECT_FLOAT_EQ(sounds.value(), 0.9f);

    music.SetValue(0.7f);
    sounds.SetValue(0.3f);
    EXPECT_FLOAT_EQ(PlayerPrefsContoller::getMusicVolumeValue(), 0.7f);
    EXPECT_FLOAT_EQ(PlayerPrefsContoller::getSoundsVolumeValue(), 0.3f);
    // The running audio manager takes the new volume too, not just the stored preference.
    EXPECT_FLOAT_EQ(AudioManager::Instance->soundsVolume, 0.3f);
}

// Restart loads this level again, next level the one after it, main menu scene 0: each
// stops the reveal and leaves at the end of the frame (an unknown index keeps the level).
TEST_F(HudControls, TheLeaveButtonsLoadTheirScenes) {
    struct Case {
        const char* button;
        int buildIndex;  // the level's
        int expected;    // the scene loaded, -1 none
    };
    const Case cases[] = {
        {"LevelEndPanel/Buttons/Restart", 1, 1},
        {"LevelEndPanel/Buttons/Next", 1, 2},
        {"LevelEndPanel/Buttons/MainMenu", 1, 0},
        {"PauseMenuPanel/Restart", 1, 1},
        {"PauseMenuPanel/MainMenu", 1, 0},
    };
    for (const Case& c : cases) {
        // With five levels, level 1 has one after it, so the win panel offers the next level.
        GameUiController& hud = Start({.buildIndex = c.buildIndex, .maxLevels = 5});
        // Winning starts the reveal sequence, which gives each button something to stop. The pause
        // menu's buttons are tried in the same state.
        hud.PlayerWin();
        ASSERT_TRUE(hud.nextLevelOffered());
        // Kept only to compare addresses; the old scene may be gone after the frame. The
        // comparison is needed because Restart expects index 1 again, so the index alone would not
        // show that a load took place.
        const Scene* before = SceneManager::GetActiveScene();
        Click(c.button);
        EXPECT_FALSE(hud.currentSequence.IsActive()) << c.button << ": the reveal is stopped";
        // The click only requests the load; the scene changes at the end of this frame.
        engine_.Frame(kFrame);
        EXPECT_NE(SceneManager::GetActiveScene(), before) << c.button;
        EXPECT_EQ(SceneManager::ActiveBuildIndex(), c.expected) << c.button;
    }
}

// A level started from its file, outside the build list, has no index to load again: both
// restart buttons load its file again.
TEST_F(HudControls, RestartInALevelStartedFromItsFileLoadsThatFileAgain) {
    for (const char* button : {"LevelEndPanel/Buttons/Restart", "PauseMenuPanel/Restart"}) {
        // Index -1 marks a level outside the build list, so restarting has only the scene's path
        // to go by.
        GameUiController& hud = Start({.buildIndex = -1, .maxLevels = 5});
        const std::string file = std::string(HARROWMARK_TEST_DIR) + "/fixtures/scenes/example.json";
        // The fixture's scene is given the file's path to pose as a level started from it. Its
        // content is not the file's, which is why a new name appears after the restart.
        SceneManager::GetActiveScene()->SetPath(file);
        hud.PlayerLose();
        const Scene* before = SceneManager::GetActiveScene();
        Click(button);
        EXPECT_FALSE(hud.currentSequence.IsActive()) << button << ": the reveal is stopped";
        engine_.Frame(kFrame);
        const Scene* after = SceneManager::GetActiveScene();
        ASSERT_NE(after, before) << button;
        EXPECT_EQ(after->path(), file) << button;
        // The name comes from the loaded file, which shows that the file was read and the old
        // scene not merely built again.
        EXPECT_EQ(after->name(), "Example") << button;
        // Loading by path must not give the level a place in the build list, or the next restart
        // would go by index.
        EXPECT_EQ(SceneManager::ActiveBuildIndex(), -1) << button;
    }
}

}  // namespace
}  // namespace hm
