// AndroidNotificationManager: the game's reminder notification. ActiveNotifications registers
// the channel and schedules the notification: first 10 s later, then every 5 minutes, for as
// long as the platform keeps it (on a desktop, while the game runs).
//
// The notifications setting is followed: the settings toggle calls FollowNotificationsSetting,
// so turning it off cancels the scheduled notification and turning it on schedules one (a
// channel never holds two copies); at start the component schedules one only when the
// stored setting is on and none is scheduled yet, so a stored "off" schedules nothing.
#pragma once

#include <chrono>

#include "platform/core/component.hpp"
#include "platform/service_backends/notification_service.hpp"

namespace hm {

class AndroidNotificationManager : public Component {
    HM_COMPONENT(AndroidNotificationManager)
public:
    void Start() override;

    // Registers the channel, schedules the notification (replacing one already scheduled)
    // and logs "Sent".
    static void ActiveNotifications();
    // On: schedules the notification unless one is scheduled; off: cancels it.
    static void FollowNotificationsSetting(bool on);
    static bool IsNotificationScheduled();

    static NotificationChannel Channel();
    static ScheduledNotification Notification();

    static constexpr const char* kChannelId = "channel_id";
    static constexpr std::chrono::seconds kFirstDelivery{10};
    static constexpr std::chrono::seconds kRepeatInterval = std::chrono::hours(0) + std::chrono::minutes(5);
};

}  // namespace hm
