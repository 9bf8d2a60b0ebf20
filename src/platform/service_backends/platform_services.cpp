/*
 * Holds one owned backend for each device service in a single static object and hands out
 * references to them. The Install calls exchange a slot's backend and give the old one back, with
 * a recording backend taking the place of null, so no slot is left empty. The clock system calls
 * TickFrame from its input step, and the frame number kept beside the slots lets one call per
 * frame through.
 */
#include "platform/service_backends/platform_services.hpp"

#include "platform/core/scene_system.hpp"
#include "platform/core/time.hpp"
#include "platform/service_backends/recording_services.hpp"

namespace hm {
namespace {

struct Slots {
    std::unique_ptr<AdService> ads = std::make_unique<RecordingAdService>();
    std::unique_ptr<AnalyticsService> analytics = std::make_unique<RecordingAnalytics>();
    std::unique_ptr<NotificationService> notifications = std::make_unique<RecordingNotifications>();
    std::unique_ptr<ShareSheet> share = std::make_unique<RecordingShareSheet>();
    std::unique_ptr<UrlOpener> urls = std::make_unique<RecordingUrlOpener>();
    // -1 means that no frame has been ticked since the start or the last Reset.
    long lastTickedFrame = -1;
};

// Built on first use, so a call made during another file's static initialisation still finds
// filled slots.
Slots& S() {
    static Slots slots;
    return slots;
}

// After the exchange `next` owns the old backend. A caller that drops the result destroys it at
// once, and references taken earlier from the accessors then dangle.
template <class T, class Recording>
std::unique_ptr<T> Swap(std::unique_ptr<T>& slot, std::unique_ptr<T> next) {
    if (!next) next = std::make_unique<Recording>();
    std::swap(slot, next);
    return next;
}

// Every scene asks at the start of a frame; the first one of the frame ticks the services.
class ServicesClock : public SceneSystem {
public:
    void OnInput(const std::vector<InputEvent>&) override { PlatformServices::TickFrame(); }
};

}  // namespace

std::unique_ptr<SceneSystem> NewServicesClock(Scene&) { return std::make_unique<ServicesClock>(); }

AdService& PlatformServices::Ads() { return *S().ads; }
AnalyticsService& PlatformServices::Analytics() { return *S().analytics; }
NotificationService& PlatformServices::Notifications() { return *S().notifications; }
ShareSheet& PlatformServices::Share() { return *S().share; }
UrlOpener& PlatformServices::Urls() { return *S().urls; }

std::unique_ptr<AdService> PlatformServices::InstallAds(std::unique_ptr<AdService> service) {
    return Swap<AdService, RecordingAdService>(S().ads, std::move(service));
}
std::unique_ptr<AnalyticsService> PlatformServices::InstallAnalytics(std::unique_ptr<AnalyticsService> service) {
    return Swap<AnalyticsService, RecordingAnalytics>(S().analytics, std::move(service));
}
std::unique_ptr<NotificationService> PlatformServices::InstallNotifications(
    std::unique_ptr<NotificationService> service) {
    return Swap<NotificationService, RecordingNotifications>(S().notifications, std::move(service));
}
std::unique_ptr<ShareSheet> PlatformServices::InstallShare(std::unique_ptr<ShareSheet> service) {
    return Swap<ShareSheet, RecordingShareSheet>(S().share, std::move(service));
}
std::unique_ptr<UrlOpener> PlatformServices::InstallUrls(std::unique_ptr<UrlOpener> service) {
    return Swap<UrlOpener, RecordingUrlOpener>(S().urls, std::move(service));
}

// The returned backends are dropped here, which destroys them and whatever they own.
void PlatformServices::Reset() {
    InstallAds(nullptr);
    InstallAnalytics(nullptr);
    InstallNotifications(nullptr);
    InstallShare(nullptr);
    InstallUrls(nullptr);
    S().lastTickedFrame = -1;
}

void PlatformServices::TickFrame() {
    Slots& s = S();
    // With three scenes asking in frame 7, the first stores 7 and the other two return here.
    if (s.lastTickedFrame == Time::frameCount()) return;
    // Stored before the ticks, so a service event that leads back into TickFrame does not tick
    // twice.
    s.lastTickedFrame = Time::frameCount();
    const float seconds = Time::unscaledDeltaTime();
    s.ads->Tick(seconds);
    s.notifications->Tick(NotificationService::Clock::now());
    s.share->Tick(seconds);
}

}  // namespace hm
