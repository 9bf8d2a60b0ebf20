// A profile on disk, recording backends in every service slot, and JSON scenes to start the
// game's device-service components in.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/app/engine.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/services/platform_services.hpp"
#include "platform/services/recording_services.hpp"
#include "platform/store/preference_store.hpp"
#include "platform/store/store_test_support.hpp"
#include "profile/profile_keys.hpp"
#include "profile/zorvik_player_prefs.hpp"

namespace hm::testing {

class DeviceServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZorvikPlayerPrefs::SetKeys(BuiltInProfileKeys());
        store_ = PreferenceStore::Open(directory_.File("profile.sqlite"));
        ZorvikPlayerPrefs::SetStore(store_.get());
        PlatformServices::Reset();
        ads = Install<RecordingAdService>(&PlatformServices::InstallAds);
        analytics = Install<RecordingAnalytics>(&PlatformServices::InstallAnalytics);
        notifications = Install<RecordingNotifications>(&PlatformServices::InstallNotifications);
        share = Install<RecordingShareSheet>(&PlatformServices::InstallShare);
        urls = Install<RecordingUrlOpener>(&PlatformServices::InstallUrls);
    }
    void TearDown() override {
        SceneManager::Shutdown();
        PlatformServices::Reset();
        ZorvikPlayerPrefs::SetStore(nullptr);
    }

    // Replaces the active scene by this JSON one, woken and run for a frame.
    Scene* Load(const std::string& nodesJson, const std::string& name = "services.json") {
        SceneLoadResult load = LoadSceneText(R"({"nodes": [)" + nodesJson + "]}", name);
        EXPECT_TRUE(load.scene) << load.error;
        if (!load.scene) return nullptr;
        Scene* scene = SceneManager::Activate(std::move(load.scene));
        engine_.Frame(1.0f / 60);
        return scene;
    }
    void Frames(int count) { engine_.RunFrames(count); }

    RecordingAdService* ads = nullptr;
    RecordingAnalytics* analytics = nullptr;
    RecordingNotifications* notifications = nullptr;
    RecordingShareSheet* share = nullptr;
    RecordingUrlOpener* urls = nullptr;

    TemporaryDirectory directory_;
    std::unique_ptr<PreferenceStore> store_;
    Engine engine_;

private:
    template <class T, class Service>
    T* Install(std::unique_ptr<Service> (*install)(std::unique_ptr<Service>)) {
        auto made = std::make_unique<T>();
        T* raw = made.get();
        install(std::move(made));
        return raw;
    }
};

}  // namespace hm::testing
