// The reminder notification: its channel and content, and the mend that makes it follow the
// notifications setting — off cancels, on schedules one copy, a stored "off" schedules
// nothing when the game starts.
#include "services/android_notification_manager.hpp"

#include <gtest/gtest.h>

#include "platform/core/log.hpp"
#include "profile/player_prefs_contoller.hpp"
#include "services/device_services_scene.hpp"

namespace hm {
namespace {

using namespace std::chrono_literals;

// A scene of one node is enough: loading it starts the manager, which is the moment the stored
// setting is read.
constexpr const char* kManagerNode =
    R"({"name": "Notifications", "components": [{"component": "AndroidNotificationManager"}]})";

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class AndroidNotificationManagerTest : public testing::DeviceServicesTest {};

TEST_F(AndroidNotificationManagerTest, ActiveNotificationsRegistersTheChannelAndSchedulesTheReminder) {
    // The capture has to exist before the call, or the "Sent" line would be missed.
    LogCapture log;
    AndroidNotificationManager::ActiveNotifications();
    // Fatal on purpose: the reference below would index an empty list if no channel had been
    // registered.
    ASSERT_EQ(notifications->channels.size(), 1u);
    const NotificationChannel& channel = notifications->channels[0];
    EXPECT_EQ(channel.id, "channel_id");
    EXPECT_EQ(channel.name, "Default Channel");
    EXPECT_EQ(channel.description, "Generic notifications");
    EXPECT_EQ(channel.importance, 3);
    ASSERT_EQ(notifications->scheduled.size(), 1u);
    const ScheduledNotification& reminder = notifications->scheduled[0];
    EXPECT_EQ(reminder.channelId, "channel_id");
    EXPECT_EQ(reminder.title, "Your Title");
    EXPECT_EQ(reminder.text, "Your Text");
    // The first delivery comes after ten seconds and the later ones five minutes apart.
    EXPECT_EQ(reminder.firstDelay, 10s);
    EXPECT_EQ(reminder.repeatInterval, 5min);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Sent"});
}

TEST_F(AndroidNotificationManagerTest, TheToggleOffCancelsAndOnSchedulesOneCopyOnly) {
    AndroidNotificationManager::FollowNotificationsSetting(true);
    AndroidNotificationManager::FollowNotificationsSetting(true);
    EXPECT_EQ(notifications->scheduleCalls, 1) << "turning it on again schedules no second copy";
    AndroidNotificationManager::FollowNotificationsSetting(false);
    EXPECT_FALSE(AndroidNotificationManager::IsNotificationScheduled());
    // Cancelling goes by the channel's id, and the two calls with true before it cause no cancel
    // of their own.
    EXPECT_EQ(notifications->cancelled, std::vector<std::string>{"channel_id"});
    AndroidNotificationManager::FollowNotificationsSetting(true);
    // scheduleCalls counts over the whole test, while scheduled holds what is waiting now. On, on,
    // off, on therefore gives two calls but a single waiting reminder.
    EXPECT_EQ(notifications->scheduleCalls, 2);
    EXPECT_EQ(notifications->scheduled.size(), 1u);
}

TEST_F(AndroidNotificationManagerTest, AtStartTheStoredSettingDecides) {
    struct Case {
        const char* what;
        std::optional<bool> stored;
        int scheduled;
    };
    for (const Case& c : {Case{"stored off", false, 0}, Case{"never set", std::nullopt, 0}, Case{"stored on", true, 1}}) {
        // Both records are emptied before each load, so a case counts only what its own manager
        // start scheduled.
        notifications->scheduled.clear();
        notifications->scheduleCalls = 0;
        if (c.stored) PlayerPrefsContoller::SetNotifications(*c.stored);
        Load(kManagerNode);
        EXPECT_EQ(notifications->scheduleCalls, c.scheduled) << c.what;
    }
}

TEST_F(AndroidNotificationManagerTest, ASceneLoadedAgainKeepsTheReminderAlreadyScheduled) {
    PlayerPrefsContoller::SetNotifications(true);
    Load(kManagerNode);
    // The second load starts a new manager while the first one's reminder is still waiting. It
    // must find that reminder and leave it, because scheduling anew would start the ten-second
    // delay over.
    Load(kManagerNode);
    EXPECT_EQ(notifications->scheduleCalls, 1) << "a second menu start must not push the first delivery back";
}

}  // namespace
}  // namespace hm
