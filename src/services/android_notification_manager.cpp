/*
 * Keeps one repeating reminder in step with the stored notifications setting. Start-up and the
 * toggle both go through FollowNotificationsSetting, and the channel id is the key for scheduling,
 * querying and cancelling.
 */
#include "services/android_notification_manager.hpp"

#include "platform/assets/type_registry.hpp"
#include "platform/core/log.hpp"
#include "platform/service_backends/platform_services.hpp"
#include "profile/player_prefs_contoller.hpp"

namespace hm {

HM_REGISTER_COMPONENT(AndroidNotificationManager)

NotificationChannel AndroidNotificationManager::Channel() {
    return {kChannelId, "Default Channel", "Generic notifications", 3};
}

ScheduledNotification AndroidNotificationManager::Notification() {
    // Scheduled at second 0, it is due at seconds 10, 310, 610 and so on.
    return {kChannelId, "Your Title", "Your Text", kFirstDelivery, kRepeatInterval};
}

void AndroidNotificationManager::Start() {
    if (PlayerPrefsContoller::GetNotifications()) FollowNotificationsSetting(true);
}

void AndroidNotificationManager::ActiveNotifications() {
    NotificationService& service = PlatformServices::Notifications();
    service.RegisterChannel(Channel());
    service.Schedule(Notification(), NotificationService::Clock::now());
    Log::Info("Sent");
}

void AndroidNotificationManager::FollowNotificationsSetting(bool on) {
    if (!on) {
        PlatformServices::Notifications().Cancel(kChannelId);
        return;
    }
    // Scheduling replaces an existing entry, so without this check a repeated call would restart
    // the 10 s countdown.
    if (!IsNotificationScheduled()) ActiveNotifications();
}

bool AndroidNotificationManager::IsNotificationScheduled() {
    return PlatformServices::Notifications().IsScheduled(kChannelId);
}

}  // namespace hm
