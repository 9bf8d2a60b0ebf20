// PlatformServices: the run's one backend of each device service. Start-up installs the
// desktop backends in a window and quiet, recording ones headless; tests install their own.
// Until something is installed, each slot holds a recording backend, so every call works.
// The services tick once a frame from the start of every frame.
#pragma once

#include <memory>

#include "platform/core/scene_system.hpp"
#include "platform/service_backends/ad_service.hpp"
#include "platform/service_backends/analytics_service.hpp"
#include "platform/service_backends/notification_service.hpp"
#include "platform/service_backends/share_sheet.hpp"
#include "platform/service_backends/url_opener.hpp"

namespace hm {

class PlatformServices {
public:
    static AdService& Ads();
    static AnalyticsService& Analytics();
    static NotificationService& Notifications();
    static ShareSheet& Share();
    static UrlOpener& Urls();

    // Each installs a backend (null: a fresh recording one) and returns the previous one.
    static std::unique_ptr<AdService> InstallAds(std::unique_ptr<AdService> service);
    static std::unique_ptr<AnalyticsService> InstallAnalytics(std::unique_ptr<AnalyticsService> service);
    static std::unique_ptr<NotificationService> InstallNotifications(std::unique_ptr<NotificationService> service);
    static std::unique_ptr<ShareSheet> InstallShare(std::unique_ptr<ShareSheet> service);
    static std::unique_ptr<UrlOpener> InstallUrls(std::unique_ptr<UrlOpener> service);
    // Recording backends in every slot (the end of a run, tests).
    static void Reset();

    // Advances every service by one frame; only the first call of a frame counts.
    static void TickFrame();
};

// The scene system that ticks the services at the start of each frame.
std::unique_ptr<SceneSystem> NewServicesClock(Scene& scene);

}  // namespace hm
