// A profile on disk and the silent backend for tests of the game's audio services.
#pragma once

#include <memory>
#include <string>

#include "platform/app/engine.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/audio_engine/audio_test_support.hpp"
#include "platform/audio_engine/silent_backend.hpp"
#include "platform/store/preference_store.hpp"
#include "support/installed_profile.hpp"
#include "profile/profile_keys.hpp"
#include "profile/zorvik_player_prefs.hpp"

namespace hm::testing {

class AudioServicesTest : public ::testing::Test {
protected:
    void TearDown() override {
        SceneManager::Shutdown();
    }

    // Replaces the active scene by this JSON one, woken and run for a frame.
    Scene* Load(const std::string& nodesJson, const std::string& name = "audio.json") {
        SceneLoadResult load = LoadSceneText(R"({"nodes": [)" + nodesJson + "]}", name);
        EXPECT_TRUE(load.scene) << load.error;
        if (!load.scene) return nullptr;
        Scene* scene = SceneManager::Activate(std::move(load.scene));
        engine_.Frame(1.0f / 60);
        return scene;
    }

    // The voice playing a clip of this name, or -1.
    int VoiceOf(const std::string& clipName) const {
        for (int v = 0; v < backend_->VoiceCount(); ++v)
            if (backend_->State(v) == VoiceState::Playing && backend_->Clip(v)->name() == clipName) return v;
        return -1;
    }

    InstalledProfile profile_;
    InstalledBackend<SilentBackend> backend_{std::make_unique<SilentBackend>(16)};
    Engine engine_;
};

}  // namespace hm::testing
