// NotificationService: local notifications of the platform. A channel is registered once;
// a notification scheduled on a channel replaces the one already scheduled there (so a
// channel never holds two copies), is delivered first after `firstDelay` and then every
// `repeatInterval`, on the device clock, for as long as the game runs. Cancelling removes it.
#pragma once

#include <chrono>
#include <string>

namespace hm {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // the platform's default importance
};

struct ScheduledNotification {
    std::string channelId;
    std::string title;
    std::string text;
    std::chrono::seconds firstDelay{0};
    std::chrono::seconds repeatInterval{0};  // 0: delivered once
};

class NotificationService {
public:
    using Clock = std::chrono::steady_clock;

    virtual ~NotificationService() = default;

    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // Schedules from `now` on, replacing what the channel had scheduled.
    virtual void Schedule(const ScheduledNotification& notification, Clock::time_point now) = 0;
    // Removes what the channel has scheduled (and withdraws one on screen); nothing if none.
    virtual void Cancel(const std::string& channelId) = 0;
    // Whether the channel has a notification scheduled.
    virtual bool IsScheduled(const std::string& channelId) const = 0;
    // Once a frame: delivers what is due at `now`, handles the platform's answers.
    virtual void Tick(Clock::time_point now) = 0;
};

}  // namespace hm
