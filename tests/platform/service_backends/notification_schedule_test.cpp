// The notification schedule: the first delivery after its delay, then once per interval,
// one entry per channel, and a late tick delivering one copy, not a pile.
#include "platform/service_backends/notification_schedule.hpp"

#include <gtest/gtest.h>

namespace hm {
namespace {

using namespace std::chrono_literals;
using Clock = NotificationSchedule::Clock;

// Due 10 s after it is set and every 5 min from then on: at 10 s, 310 s, 610 s and so forth.
const ScheduledNotification kReminder{"channel_id", "Your Title", "Your Text", 10s, 5min};

TEST(NotificationSchedule, DeliversFirstAfterTheDelayThenOncePerInterval) {
    NotificationSchedule schedule;
    // The schedule takes the time from its caller, so the tests move the clock by adding to this
    // point and do not sleep.
    const Clock::time_point start{};
    schedule.Set(kReminder, start);
    EXPECT_TRUE(schedule.TakeDue(start + 9s).empty());
    ASSERT_EQ(schedule.TakeDue(start + 10s).size(), 1u);
    EXPECT_TRUE(schedule.TakeDue(start + 11s).empty()) << "delivered once";
    // This is 309 s after the start, one second short of the repeat at 310 s.
    EXPECT_TRUE(schedule.TakeDue(start + 10s + 4min + 59s).empty());
    const auto repeat = schedule.TakeDue(start + 10s + 5min);
    ASSERT_EQ(repeat.size(), 1u);
    EXPECT_EQ(repeat[0].title, "Your Title");
    EXPECT_TRUE(schedule.Has("channel_id")) << "it keeps repeating";
}

TEST(NotificationSchedule, SchedulingAgainReplacesAndRemovingCancels) {
    NotificationSchedule schedule;
    const Clock::time_point start{};
    schedule.Set(kReminder, start);
    // The same channel replaces the entry, and the delay counts from the new time: due at 5 + 10 =
    // 15 s, no longer at 10 s.
    schedule.Set(kReminder, start + 5s);
    EXPECT_TRUE(schedule.TakeDue(start + 10s).empty()) << "the second schedule restarted the delay";
    EXPECT_EQ(schedule.TakeDue(start + 15s).size(), 1u) << "one copy, not two";
    schedule.Remove("channel_id");
    EXPECT_FALSE(schedule.Has("channel_id"));
    // An hour spans many intervals, so a leftover repeat would show here.
    EXPECT_TRUE(schedule.TakeDue(start + 1h).empty());
}

TEST(NotificationSchedule, ALateTickDeliversOneCopyAndKeepsTheRhythm) {
    NotificationSchedule schedule;
    const Clock::time_point start{};
    schedule.Set(kReminder, start);
    // By 17 min after the first due time, the deliveries at 0, 5, 10 and 15 min are all
    // outstanding, and they collapse into one. The next is due at 20 min on the original grid, not
    // at 22 min, which counting from the late tick would give.
    EXPECT_EQ(schedule.TakeDue(start + 10s + 17min).size(), 1u) << "a machine that slept shows one";
    EXPECT_TRUE(schedule.TakeDue(start + 10s + 19min).empty());
    EXPECT_EQ(schedule.TakeDue(start + 10s + 20min).size(), 1u) << "still on the five-minute beat";
}

TEST(NotificationSchedule, ANotificationWithoutRepeatLeavesAfterItsDelivery) {
    NotificationSchedule schedule;
    ScheduledNotification once = kReminder;
    // An interval of zero means a single delivery, after which the channel is forgotten.
    once.repeatInterval = 0s;
    schedule.Set(once, {});
    EXPECT_EQ(schedule.TakeDue(Clock::time_point{} + 10s).size(), 1u);
    EXPECT_FALSE(schedule.Has("channel_id"));
}

}  // namespace
}  // namespace hm
