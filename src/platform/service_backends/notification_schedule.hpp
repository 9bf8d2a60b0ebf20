// NotificationSchedule: when each channel's notification is next due. One entry per channel:
// scheduling again replaces the entry, so a channel never delivers two copies. Pure
// bookkeeping on a clock the caller gives, so it is tested without waiting.
#pragma once

#include <string>
#include <vector>

#include "platform/service_backends/notification_service.hpp"

namespace hm {

class NotificationSchedule {
public:
    using Clock = NotificationService::Clock;

    void Set(const ScheduledNotification& notification, Clock::time_point now);
    void Remove(const std::string& channelId);
    bool Has(const std::string& channelId) const;
    bool empty() const { return entries_.empty(); }
    // The notifications due at `now`, each once however late the call; each moves on to its
    // next delivery after `now`, or leaves the schedule when it does not repeat.
    std::vector<ScheduledNotification> TakeDue(Clock::time_point now);

private:
    struct Entry {
        ScheduledNotification notification;
        Clock::time_point due;
    };
    std::vector<Entry> entries_;
};

}  // namespace hm
