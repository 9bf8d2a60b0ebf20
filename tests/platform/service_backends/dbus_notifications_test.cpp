// The desktop's notifications on a real session bus (a private one started for the test):
// the reminder reaches the freedesktop notification service with its title, text and
// urgency when it is due, a repeat replaces the copy on screen, cancelling withdraws it, and
// a bus without a notification service costs one log line while the game goes on.
#include "platform/service_backends/dbus_notifications.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "platform/core/log.hpp"
#include "platform/service_backends/private_session_bus.hpp"
#include "platform/service_backends/recording_services.hpp"

namespace hm {
namespace {

using namespace std::chrono_literals;
using Clock = NotificationService::Clock;

// Plays both ends of a notification exchange over a private bus: DbusNotifications sends and a
// fake server receives. Schedule and Tick are handed the time, so five minutes pass in one call,
// while messages on the bus take real time and are waited for. A Tick at the due time sends the
// reminder, the server has to serve it, and further Ticks collect the reply. The remaining tests
// take away the server, its answers or the bus itself and check that the service gives up quietly.
const NotificationChannel kChannel{"channel_id", "Default Channel", "Generic notifications", 3};
// The first delivery is due 10 s after scheduling and a repeat every 5 minutes, so the tests tick
// at start + 10 s and start + 10 s + 5 min.
const ScheduledNotification kReminder{"channel_id", "Your Title", "Your Text", 10s, 5min};

class DbusNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running, so a machine that cannot start a bus
        // reports a skip and not a failure.
        if (bus.address().empty()) GTEST_SKIP() << "no session bus can start here (" << bus.problem() << ")";
    }
    // Ticks at `now` until the condition holds (answers travel through the bus daemon).
    bool TickUntil(DbusNotifications& service, Clock::time_point now, const std::function<bool()>& done) {
        // At most 300 rounds of 10 ms, about 3 s of real time. The time passed to Tick stays
        // fixed, so waiting cannot make the next repeat due.
        for (int i = 0; i < 300 && !done(); ++i) {
            service.Tick(now);
            std::this_thread::sleep_for(10ms);
        }
        return done();
    }

    // Schedules the reminder and lets its first delivery reach the server and be answered.
    void DeliverTheFirst(testing::FakeNotificationServer& server, DbusNotifications& service) {
        service.RegisterChannel(kChannel);
        service.Schedule(kReminder, start);
        service.Tick(start + 10s);
        // The request must be served before the reply can be awaited. A failed ASSERT only leaves
        // this helper, so callers check HasFatalFailure before they go on.
        ASSERT_TRUE(server.ServeUntil([&] { return !server.notifications.empty(); }));
        // The delivery counts once the reply has come back; the later tests rely on that, because
        // replacing or closing the notification needs the id the server gave it.
        ASSERT_TRUE(TickUntil(service, start + 10s, [&] { return service.delivered() == 1; }));
    }

    testing::PrivateSessionBus bus;
    // The clock's zero point will do as the start, since only the distances from it matter.
    const Clock::time_point start{};
};

TEST_F(DbusNotificationsTest, TheReminderReachesTheNotificationServiceWhenDueAndRepeatsInPlace) {
    testing::FakeNotificationServer server(bus.address());
    ASSERT_TRUE(server.serving());
    DbusNotifications service(bus.address());
    service.Schedule(kReminder, start);
    service.Tick(start + 9s);
    // Nothing can be seen to arrive, so this waits out its 200 ms before it counts as a pass.
    EXPECT_FALSE(server.ServeUntil([&] { return !server.notifications.empty(); }, 200ms)) << "not due yet";

    // The helper schedules the same channel again. That replaces the entry made above, so only one
    // notification arrives now.
    DeliverTheFirst(server, service);
    if (HasFatalFailure()) return;
    const testing::ReceivedNotification& first = server.notifications[0];
    EXPECT_EQ(first.appName, "Harrowmark");
    EXPECT_EQ(first.summary, "Your Title");
    EXPECT_EQ(first.body, "Your Text");
    // Zero is how the protocol asks for a new notification instead of a replacement.
    EXPECT_EQ(first.replacesId, 0u);
    EXPECT_EQ(first.hints.at("urgency"), "1") << "importance 3 is a normal notification";
    EXPECT_EQ(first.hints.at("x-harrowmark-channel"), "channel_id");

    service.Tick(start + 10s + 5min);
    ASSERT_TRUE(server.ServeUntil([&] { return server.notifications.size() == 2; }));
    // The server gave the first notification id 1, and the repeat must send it back.
    EXPECT_EQ(server.notifications[1].replacesId, 1u) << "the repeat replaces the copy on screen";
    EXPECT_TRUE(service.available());
}

TEST_F(DbusNotificationsTest, CancellingStopsTheRepeatsAndWithdrawsTheOneOnScreen) {
    testing::FakeNotificationServer server(bus.address());
    ASSERT_TRUE(server.serving());
    DbusNotifications service(bus.address());
    DeliverTheFirst(server, service);
    if (HasFatalFailure()) return;

    service.Cancel("channel_id");
    EXPECT_FALSE(service.IsScheduled("channel_id"));
    ASSERT_TRUE(server.ServeUntil([&] { return !server.closed.empty(); }));
    // Withdrawing names the id from the first delivery, not the channel.
    EXPECT_EQ(server.closed[0], 1u);
    // The time at which the cancelled repeat would have been due; nothing more may arrive.
    service.Tick(start + 10s + 5min);
    EXPECT_FALSE(server.ServeUntil([&] { return server.notifications.size() > 1; }, 200ms));
}

TEST_F(DbusNotificationsTest, ABusWithoutANotificationServiceCostsOneLineAndTheGameGoesOn) {
    LogCapture log;
    DbusNotifications service(bus.address());
    service.RegisterChannel(kChannel);
    service.Schedule(kReminder, start);
    service.Tick(start + 10s);
    // The refusal comes back over the bus, so it takes some ticks before the service knows.
    ASSERT_TRUE(TickUntil(service, start + 10s, [&] { return !service.available(); }));
    // Two more due times pass after the failure, and the log must still hold a single line.
    service.Tick(start + 10s + 5min);
    service.Tick(start + 10s + 10min);
    ASSERT_EQ(log.Lines().size(), 1u) << log.Joined();
    EXPECT_TRUE(log.Contains("no notification service answers")) << log.Joined();
    // The failed request is not left waiting for a reply.
    EXPECT_EQ(service.waiting(), 0);
}

TEST_F(DbusNotificationsTest, AServiceThatNeverAnswersCountsAsAbsentAfterFiveSeconds) {
    testing::FakeNotificationServer silent(bus.address());  // owns the name, reads nothing
    ASSERT_TRUE(silent.serving());
    LogCapture log;
    DbusNotifications service(bus.address());
    service.Schedule(kReminder, start);
    service.Tick(start + 10s);
    // The request went out at 10 s, so this is 4 s of waiting, within the limit; the tick at 16 s
    // makes it 6 s and past it. The limit follows the time handed to Tick, so the test does not
    // really wait.
    service.Tick(start + 14s);
    EXPECT_TRUE(service.available()) << "an answer may take a moment";
    service.Tick(start + 16s);
    EXPECT_FALSE(service.available());
    EXPECT_EQ(service.waiting(), 0);
    EXPECT_TRUE(log.Contains("no notification service answered")) << log.Joined();
}

TEST(DbusNotificationsWithoutABus, SaysSoOnceAndGoesOn) {
    LogCapture log;
    // Nothing listens at this address, so connecting fails without a bus having to be started.
    DbusNotifications service("unix:path=/nonexistent/harrowmark-test-bus");
    service.Schedule(kReminder, {});
    service.Tick(Clock::time_point{} + 10s);
    // The second due time checks that the failure is not logged again.
    service.Tick(Clock::time_point{} + 10s + 5min);
    EXPECT_FALSE(service.available());
    ASSERT_EQ(log.Lines().size(), 1u) << log.Joined();
    EXPECT_TRUE(log.Contains("no session bus")) << log.Joined();
}

TEST(RecordingNotifications, KeepsOneScheduledCopyPerChannel) {
    RecordingNotifications service;
    service.Schedule(kReminder, {});
    service.Schedule(kReminder, {});
    // Both calls are counted, although only one entry per channel is kept.
    EXPECT_EQ(service.scheduleCalls, 2);
    EXPECT_EQ(service.scheduled.size(), 1u) << "the second replaced the first, as on the desktop";
    service.Cancel("channel_id");
    EXPECT_FALSE(service.IsScheduled("channel_id"));
}

}  // namespace
}  // namespace hm
