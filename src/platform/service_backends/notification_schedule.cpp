/*
 * Keeps each channel's next due time in an unsorted vector that the methods scan in full. Set
 * removes before it adds, which keeps a channel to one entry, and TakeDue both copies out what is
 * due and moves the entries on.
 */
#include "platform/service_backends/notification_schedule.hpp"

#include <algorithm>

namespace hm {

void NotificationSchedule::Set(const ScheduledNotification& notification, Clock::time_point now) {
    Remove(notification.channelId);
    entries_.push_back({notification, now + notification.firstDelay});
}

void NotificationSchedule::Remove(const std::string& channelId) {
    std::erase_if(entries_, [&](const Entry& e) { return e.notification.channelId == channelId; });
}

bool NotificationSchedule::Has(const std::string& channelId) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.notification.channelId == channelId; });
}

std::vector<ScheduledNotification> NotificationSchedule::TakeDue(Clock::time_point now) {
    std::vector<ScheduledNotification> due;
    for (Entry& entry : entries_) {
        if (entry.due > now) continue;
        due.push_back(entry.notification);
        // With due 10, interval 4 and now 19, the step is 4 * (9 / 4 + 1) = 12, so the next due
        // time is 22; the whole-number division skips the missed ones.
        const auto interval = entry.notification.repeatInterval;
        if (interval.count() <= 0) continue;
        // A machine that slept through several deliveries shows one, then keeps the rhythm.
        entry.due += interval * ((now - entry.due) / interval + 1);
    }
    // Repeating entries now lie after now, so this removes just the one-time entries delivered
    // above.
    std::erase_if(entries_, [&](const Entry& e) { return e.due <= now; });
    return due;
}

}  // namespace hm
