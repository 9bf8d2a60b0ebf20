// A profile on disk and JSON scenes (as for the audio services), with recording backends in
// every device-service slot, to start the game's device-service components in.
#pragma once

#include <memory>

#include "platform/service_backends/platform_services.hpp"
#include "platform/service_backends/recording_services.hpp"
#include "services/audio_test_scene.hpp"

namespace hm::testing {

class DeviceServicesTest : public AudioServicesTest {
protected:
    void SetUp() override {
        AudioServicesTest::SetUp();
        PlatformServices::Reset();
        ads = Install<RecordingAdService>(&PlatformServices::InstallAds);
        analytics = Install<RecordingAnalytics>(&PlatformServices::InstallAnalytics);
        notifications = Install<RecordingNotifications>(&PlatformServices::InstallNotifications);
        share = Install<RecordingShareSheet>(&PlatformServices::InstallShare);
        urls = Install<RecordingUrlOpener>(&PlatformServices::InstallUrls);
    }
    void TearDown() override {
        AudioServicesTest::TearDown();
        PlatformServices::Reset();
    }
    void Frames(int count) { engine_.RunFrames(count); }

    // Borrowed pointers: PlatformServices owns the objects. Installing another service in a slot
    // means the pointer here no longer describes it.
    RecordingAdService* ads = nullptr;
    RecordingAnalytics* analytics = nullptr;
    RecordingNotifications* notifications = nullptr;
    RecordingShareSheet* share = nullptr;
    RecordingUrlOpener* urls = nullptr;

private:
    template <class T, class Service>
    T* Install(std::unique_ptr<Service> (*install)(std::unique_ptr<Service>)) {
        auto made = std::make_unique<T>();
        // Taken before the move, which leaves made empty.
        T* raw = made.get();
        install(std::move(made));
        return raw;
    }
};

}  // namespace hm::testing
