// A small menu scene for the menu's tests: the manager with every node it slides, seven
// characters on the model layer, the two environments, and level grids of a chosen size,
// with a profile on disk, a silent audio backend and a portrait screen.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "menu/main_menu_manager.hpp"
#include "platform/app/application.hpp"
#include "platform/core/input.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/camera.hpp"
#include "profile/player_prefs_contoller.hpp"
#include "profile/player_prefs_keys.hpp"
#include "services/audio_test_scene.hpp"

namespace hm::testing {

struct MenuSceneOptions {
    int portButtons = 15;
    int forestButtons = 15;
    bool devMode = false;
    int forestRequiredStars = 45;
};

// The scene's JSON text.
std::string MenuSceneJson(const MenuSceneOptions& options);

class MenuTest : public AudioServicesTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A known player (first-run defaults written) whose profile the test may change first.
    void KnownPlayer() { PlayerPrefsContoller::WriteFirstRunDefaultsIfFresh(); }
    MainMenuManager& StartMenu(const MenuSceneOptions& options = {});
    MainMenuManager& menu() { return *MainMenuManager::Instance; }

    void Frames(int count) { engine_.RunFrames(count); }
    // Long enough for every slide, scale and fade of the menu to end.
    void Settle() { engine_.RunFrames(90); }
    Node* Find(const std::string& path) const;
    Vector3 LocalPosition(const std::string& path) const;
    float ScaleOf(const std::string& path) const;
    // The pointer pressed, held for `frames` frames (moving by dx pixels in all), and released.
    void PressAt(Vector2 screenPoint, int holdFrames = 0, float dx = 0);
    // Where the main camera sees a node's origin.
    Vector2 ScreenPointOf(const std::string& path) const;
    void PressBackKey();
    bool Playing(const std::string& clip) const { return VoiceOf(clip) >= 0; }
    void StopAllVoices();
};

}  // namespace hm::testing
