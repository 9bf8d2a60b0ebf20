// The training guide on a small level with the shipped HUD and guide animator and a player
// that really fires: the stock it starts the training with, the hint each touch and shot
// brings, and the end-of-training panel, with the guide listening before or after the player
// (the HUD spends a shot's stock inside the player's handler).
#include "input/training_guid.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "input/floating_joystick.hpp"
#include "platform/anim/animator.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/ui/image.hpp"
#include "player/player_controller.hpp"
#include "player/player_shooting.hpp"
#include "profile/player_prefs_keys.hpp"
#include "profile/zorvik_player_prefs.hpp"
#include "support/hud_level.hpp"

namespace hm {
namespace {

using Keys = PlayerPrefsKeys;
constexpr float kStep = 0.02f;  // a frame of one physics step
constexpr const char* kEndPanel = "end panel";

// Which of the two starts first and so hears each release first.
enum class FirstListener { Player, Guide };

std::string TrainingLevelText(FirstListener first) {
    const std::string training = R"({"name": "Training", "components": [{"component": "TrainingGuid",
        "guid": "Level/Canvas/Guide", "endTrainingPanel": "Level/Canvas/EndTrainingPanel",
        "dropShadow": "Level/Canvas/DropShadow"}]},)";
    return std::string(R"({"nodes": [)") + (first == FirstListener::Guide ? training : "") + R"(
      {"name": "Level", "components": [{"component": "GameManager", "levelSettings": {"RemainingBullets": 10}}],
       "children": [
        {"name": "Canvas", "components": [{"component": "Canvas", "uiScaleMode": 1, "referenceResolution": [540, 960]},
                                          {"component": "RectTransform"}],
         "children": [
          {"prefab": "prefabs/ui/hud.json", "name": "Hud"},
          {"name": "Guide", "children": [{"name": "Hand", "components": [
             {"component": "Animator", "controller": "@animators/training_guide.json"}]}]},
          {"name": "DropShadow", "active": false, "components": [{"component": "RectTransform"},
             {"component": "Image", "color": [0, 0, 0, 0]}]},
          {"name": "EndTrainingPanel", "active": false, "scale": [0, 0, 0]}]},
        {"name": "P1", "components": [{"component": "PlayerPositions", "EnemyCount": 1}],
         "children": [{"name": "CoverPoint"}, {"name": "AimPoint"}, {"name": "Waypoints"}]},
        {"name": "P2", "position": [0, 0, 5], "components": [{"component": "PlayerPositions", "EnemyCount": 0}],
         "children": [{"name": "CoverPoint"}, {"name": "AimPoint"}]},
        {"name": "TimeManager", "components": [{"component": "TimeManager"}]}]},
      {"name": "Player", "components": [{"component": "PlayerController", "imISelected": true,
         "positions": ["Level/P1", "Level/P2"], "trajectory": "@settings/player_aim_trajectory.json",
         "shooting": "@settings/characters/rio_shooting.json", "shootPoint": "Player/ShootPoint",
         "lineRenderer": "Player/Preview"}],
       "children": [{"name": "ShootPoint", "position": [0, 1.5, 0.5]},
                    {"name": "Preview", "components": [{"component": "LineRenderer"}]}]},)" +
           (first == FirstListener::Player ? training : "") + R"(
      {"prefab": "audio/audio_manager.json", "name": "AudioManager"}]})";
}

enum class Shot { Linear, Reflective, Curved, Silenced };

class TrainingGuidTest : public testing::HudLevelTest {
protected:
    TrainingGuid& Start(FirstListener first = FirstListener::Player) {
        SceneLoadResult r = LoadSceneText(TrainingLevelText(first), "training.json", 51);
        EXPECT_TRUE(r.scene) << r.error;
        scene_ = SceneManager::Activate(std::move(r.scene));
        Step();
        guide_ = scene_->FindObjectOfType<TrainingGuid>();
        EXPECT_NE(guide_, nullptr);
        return *guide_;
    }

    Joystick& Stick() { return *scene_->FindObjectOfType<FloatingJoystick>(); }
    GameUiController& Hud() { return *GameUiController::Instance; }
    Node& At(const std::string& path) { return *scene_->Find(path); }
    std::string Hint() { return At("Level/Canvas/Guide/Hand").GetComponent<Animator>()->GetCurrentStateName(); }
    bool PanelOpen() { return At("Level/Canvas/EndTrainingPanel").activeSelf(); }
    // The hint after a step, or the end panel once it is open.
    std::string Shown() { return PanelOpen() ? kEndPanel : Hint(); }
    // One physics step.
    void Step() { engine_.Frame(kStep); }

    // A drag of this length straight ahead, held for a physics step, then the release.
    void DragAndRelease(float length) {
        Stick().ApplyDragInput({0, length});
        Step();
        Stick().ApplyRelease();
        Step();
    }
    // The player picks the shot on the HUD in cover, fires it, and is back in cover.
    void Fire(Shot shot) {
        switch (shot) {
            case Shot::Linear: Hud().OnTrajectoryClicked(3); break;
            case Shot::Reflective: Hud().OnTrajectoryClicked(0); break;
            case Shot::Curved: Hud().OnTrajectoryClicked(1); break;
            case Shot::Silenced:
                if (!PlayerController::Instance->Shooting()->IsInSilenceMode) Hud().OnSilenceBulletClicked();
                break;
        }
        const int shotsBefore = PlayerController::Instance->ShotsFired();
        DragAndRelease(0.9f);
        ASSERT_EQ(PlayerController::Instance->ShotsFired(), shotsBefore + 1) << "the player fired";
        PlayerController::Instance->OnShootEnd();
    }

    TrainingGuid* guide_ = nullptr;
};

TEST_F(TrainingGuidTest, EnteringTheTrainingOverwritesTheStockWhateverTheProfileHeld) {
    for (std::string_view key : {Keys::SilenceShoots, Keys::ReflectedShoots, Keys::CurvedShoots, Keys::Slowmotion, Keys::SuperShoot})
        ZorvikPlayerPrefs::SetInt(key, 37);
    ZorvikPlayerPrefs::SetInt(Keys::CurvedShoots, -4);
    Start();
    EXPECT_EQ(ZorvikPlayerPrefs::GetInt(Keys::SilenceShoots), 5);
    EXPECT_EQ(ZorvikPlayerPrefs::GetInt(Keys::ReflectedShoots), 10);
    EXPECT_EQ(ZorvikPlayerPrefs::GetInt(Keys::CurvedShoots), 10);
    EXPECT_EQ(ZorvikPlayerPrefs::GetInt(Keys::Slowmotion), 5);
    EXPECT_EQ(ZorvikPlayerPrefs::GetInt(Keys::SuperShoot), 5);
}

TEST_F(TrainingGuidTest, TheFirstTouchShowsReleaseToShootAndLaterDragsChangeNothing) {
    TrainingGuid& guide = Start();
    EXPECT_EQ(Hint(), "drag_to_aim") << "the guide's own first hint, before any touch";
    Stick().ApplyDragInput({0, 0});  // a press runs a drag at once
    EXPECT_EQ(Hint(), "leave_to_shoot");
    EXPECT_EQ(guide.onDragCount, 1);
    Fire(Shot::Linear);
    Stick().ApplyDragInput({0, 0.3f});
    EXPECT_EQ(guide.onDragCount, 1);
    EXPECT_EQ(Hint(), "switch_bullet_mode") << "a later drag leaves the hint of the first shot";
}

// The player neither fires nor does the guide count a release at or under the shot length.
TEST_F(TrainingGuidTest, AReleaseOfHalfABaseRadiusOrLessIsNoShot) {
    TrainingGuid& guide = Start();
    for (float length : {0.5f, 0.2f, 0.0f}) {
        DragAndRelease(length);
        EXPECT_EQ(guide.shootCount, 0) << length;
        EXPECT_EQ(Hint(), "leave_to_shoot") << length;
    }
    DragAndRelease(0.51f);
    EXPECT_EQ(guide.shootCount, 1);
    EXPECT_EQ(Hint(), "switch_bullet_mode");
}

struct TrainingRun {
    const char* name;
    FirstListener first;
    std::vector<Shot> shots;
    std::vector<std::string> shownAfterEachShot;
    bool silenceHintPlayed;
};

void PrintTo(const TrainingRun& run, std::ostream* out) { *out << run.name; }

class TrainingRunTest : public TrainingGuidTest, public ::testing::WithParamInterface<TrainingRun> {};

TEST_P(TrainingRunTest, HintsInOrderUpToTheEndPanel) {
    const TrainingRun& run = GetParam();
    TrainingGuid& guide = Start(run.first);
    Stick().ApplyDragInput({0, 0});
    for (std::size_t i = 0; i < run.shots.size(); ++i) {
        Fire(run.shots[i]);
        EXPECT_EQ(Shown(), run.shownAfterEachShot[i]) << "after shot " << i + 1;
    }
    EXPECT_EQ(guide.use_silence_bullet_played, run.silenceHintPlayed);
    ASSERT_TRUE(PanelOpen());
    EXPECT_FALSE(At("Level/Canvas/Guide").activeSelf()) << "the guide is hidden";
    ASSERT_TRUE(At("Level/Canvas/DropShadow").activeSelf());
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(At("Level/Canvas/EndTrainingPanel").localScale().x, 1);
    const Color shadow = At("Level/Canvas/DropShadow").GetComponent<ui::Image>()->color;
    EXPECT_FLOAT_EQ(shadow.a, 0.7f);
    EXPECT_FLOAT_EQ(shadow.r, 0);
}

// With the guide listening first it sees each shot's stock before the HUD spends it, and so
// comes to each step a shot later.
INSTANTIATE_TEST_SUITE_P(
    BothListeningOrders, TrainingRunTest,
    ::testing::Values(
        TrainingRun{"PlayerFirst", FirstListener::Player,
                    {Shot::Linear, Shot::Reflective, Shot::Curved, Shot::Silenced},
                    {"switch_bullet_mode", "switch_bullet_mode", "use_silence_bullet", kEndPanel},
                    true},
        TrainingRun{"GuideFirst", FirstListener::Guide,
                    {Shot::Linear, Shot::Reflective, Shot::Curved, Shot::Silenced, Shot::Linear},
                    {"switch_bullet_mode", "switch_bullet_mode", "switch_bullet_mode", "use_silence_bullet", kEndPanel},
                    true},
        TrainingRun{"PlayerFirstSilenceBeforeTrickShots", FirstListener::Player,
                    {Shot::Linear, Shot::Silenced},
                    {"switch_bullet_mode", kEndPanel},
                    false},
        TrainingRun{"GuideFirstSilenceBeforeTrickShots", FirstListener::Guide,
                    {Shot::Linear, Shot::Silenced, Shot::Linear},
                    {"switch_bullet_mode", "switch_bullet_mode", kEndPanel},
                    false}),
    [](const ::testing::TestParamInfo<TrainingRun>& testCase) { return std::string(testCase.param.name); });

// The silenced-bullet hint shows once: once it has played, a further shot that has not spent
// a silenced bullet changes nothing.
TEST_F(TrainingGuidTest, TheSilencedBulletHintPlaysOnceAndTheTrainingWaitsForASilencedShot) {
    TrainingGuid& guide = Start();
    for (Shot shot : {Shot::Linear, Shot::Reflective, Shot::Curved}) Fire(shot);
    ASSERT_EQ(Hint(), "use_silence_bullet");
    Fire(Shot::Linear);
    EXPECT_EQ(Shown(), "use_silence_bullet");
    EXPECT_EQ(guide.shootCount, 4);
    Fire(Shot::Silenced);
    EXPECT_EQ(Shown(), kEndPanel);
}

}  // namespace
}  // namespace hm
