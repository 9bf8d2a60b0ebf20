// A small level with the shipped HUD prefab, for tests of the HUD and the level's end: the
// level manager with its score rules, two positions (the first guarded, the last empty), a
// slow-motion component, a bare player with the shared trajectory and shooting settings,
// the audio manager, and a first-run profile on disk. Sounds are recorded with the scaled
// time they start at.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hud/game_ui_controller.hpp"
#include "level/game_manager.hpp"
#include "platform/app/engine.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/audio_engine/audio_test_support.hpp"
#include "platform/audio_engine/silent_backend.hpp"
#include "platform/core/time.hpp"
#include "platform/store/preference_store.hpp"
#include "support/installed_profile.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "player/player_controller.hpp"
#include "profile/player_prefs_contoller.hpp"
#include "profile/player_prefs_keys.hpp"
#include "profile/profile_keys.hpp"
#include "profile/zorvik_player_prefs.hpp"

namespace hm::testing {

// A sound the level played: the clip's name and the scaled time it started at.
struct PlayedSound {
    std::string clip;
    double at = 0;
};

class RecordingBackend : public SilentBackend {
public:
    RecordingBackend() : SilentBackend(32) {}
    void Start(int voice, const VoiceStart& start) override {
        played.push_back({start.clip ? start.clip->name() : "", Time::time()});
        SilentBackend::Start(voice, start);
    }
    std::vector<PlayedSound> played;
};

// What a HUD level is built from; the defaults make level 1 of a 20-level game.
struct HudLevelOptions {
    int buildIndex = 1;
    int remainingBullets = 3;
    int score = 0;
    int twoStarsScore = 250;
    int threeStarsScore = 400;
    int pointsPerBullet = 100;
    int firstPositionEnemies = 1;
    int maxLevels = 20, maxPortLevels = 10, maxForestLevels = 20;
};

class HudLevelTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.01f;

    void SetUp() override {
        // The trajectory and shooting settings are shared for a run: each test starts fresh.
        AssetDatabase::Clear();
        PlayerPrefsContoller::WriteFirstRunDefaultsIfFresh();
    }
    void TearDown() override {
        SceneManager::Shutdown();
        AssetDatabase::Clear();
    }

    static std::string LevelText(const HudLevelOptions& o) {
        const auto n = [](int v) { return std::to_string(v); };
        return R"({"nodes": [
          {"name": "Level", "components": [{"component": "GameManager",
             "levelSettings": {"RemainingBullets": )" + n(o.remainingBullets) + R"(, "Score": )" + n(o.score) +
               R"(, "threeStarsScore": )" + n(o.threeStarsScore) + R"(, "twoStarsScore": )" + n(o.twoStarsScore) + R"(},
             "scoreList": {"Shoot": 10, "KillEnemy": 100, "RemainingBullet": )" + n(o.pointsPerBullet) + R"(, "EnemyTracking": 20}}],
           "children": [
            {"name": "Canvas", "components": [{"component": "Canvas", "uiScaleMode": 1, "referenceResolution": [540, 960],
               "matchWidthOrHeight": 0.5}, {"component": "RectTransform"}],
             "children": [{"prefab": "prefabs/ui/hud.json", "name": "Hud", "overrides": [
               {"node": "", "component": "GameUiController", "fields": {"endLevelMenu": {"MaxLevels": )" + n(o.maxLevels) +
               R"(, "MaxPortLevels": )" + n(o.maxPortLevels) + R"(, "MaxForestLevels": )" + n(o.maxForestLevels) + R"(}}}]}]},
            {"name": "P1", "components": [{"component": "PlayerPositions", "EnemyCount": )" + n(o.firstPositionEnemies) + R"(}],
             "children": [{"name": "CoverPoint"}, {"name": "AimPoint"}, {"name": "Waypoints"}]},
            {"name": "P2", "position": [0, 0, 5], "components": [{"component": "PlayerPositions", "EnemyCount": 0}],
             "children": [{"name": "CoverPoint"}, {"name": "AimPoint"}]},
            {"name": "TimeManager", "components": [{"component": "TimeManager"}]}]},
          {"name": "Player", "components": [{"component": "PlayerController", "imISelected": true,
             "positions": ["Level/P1", "Level/P2"], "trajectory": "@settings/player_aim_trajectory.json",
             "shooting": "@settings/characters/rio_shooting.json"}]},
          {"prefab": "audio/audio_manager.json", "name": "AudioManager"}]})";
    }

    GameUiController& Start(const HudLevelOptions& options = {}) {
        SceneLoadResult r = LoadSceneText(LevelText(options), "hud_level.json", options.buildIndex);
        EXPECT_TRUE(r.scene) << r.error;
        scene_ = SceneManager::Activate(std::move(r.scene));
        engine_.Frame(kFrame);
        EXPECT_TRUE(GameUiController::Instance);
        return *GameUiController::Instance;
    }
    void Seconds(float s) { engine_.RunFrames(static_cast<int>(s / kFrame + 0.5f), kFrame); }

    Node* Hud(const std::string& path) const { return scene_->Find("Level/Canvas/Hud/" + path); }
    std::string TextAt(const std::string& path) const {
        const Node* node = Hud(path);
        const ui::Text* text = node ? node->GetComponentInChildren<ui::Text>(true) : nullptr;
        return text ? text->text : "<no text at " + path + ">";
    }
    float ScaleOf(const std::string& path) const { return Hud(path)->localScale().x; }
    // Clicks the button on the node (as a tap on it does).
    void Click(const std::string& path) { Hud(path)->GetComponentInChildren<ui::Button>()->Press(); }

    static int Stock(std::string_view key) { return ZorvikPlayerPrefs::GetInt(key); }
    static void SetStock(std::string_view key, int value) { ZorvikPlayerPrefs::SetInt(key, value); }
    static PlayerController& Player() { return *PlayerController::Instance; }
    static GameManager& Manager() { return *GameManager::Instance; }

    InstalledProfile profile_;
    InstalledBackend<RecordingBackend> audio_{std::make_unique<RecordingBackend>()};
    Engine engine_;
    Scene* scene_ = nullptr;
};

}  // namespace hm::testing
