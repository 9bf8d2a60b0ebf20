// DbusNotifications: local notifications on a Linux desktop, through the freedesktop
// notification service (org.freedesktop.Notifications) on the session bus. A desktop has no
// channels and no scheduled delivery, so the game keeps the schedule and sends each
// notification when it is due, while the game runs; the channel's importance becomes the
// notification's urgency. A frame never waits for an answer: answers are read on later ticks
// (only the connection to the bus, made at the first delivery, is made at once).
// When there is no session bus, or no notification service answers, one log line says so
// and the game goes on without notifications for the rest of the run.
#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "platform/service_backends/notification_schedule.hpp"
#include "platform/service_backends/notification_service.hpp"

struct DBusConnection;
struct DBusPendingCall;

namespace hm {

class DbusNotifications : public NotificationService {
public:
    // `busAddress` empty: the session bus of $DBUS_SESSION_BUS_ADDRESS.
    explicit DbusNotifications(std::string busAddress = {});
    ~DbusNotifications() override;
    DbusNotifications(const DbusNotifications&) = delete;
    DbusNotifications& operator=(const DbusNotifications&) = delete;

    void RegisterChannel(const NotificationChannel& channel) override;
    void Schedule(const ScheduledNotification& notification, Clock::time_point now) override;
    void Cancel(const std::string& channelId) override;
    bool IsScheduled(const std::string& channelId) const override { return schedule_.Has(channelId); }
    void Tick(Clock::time_point now) override;

    // False once the bus or the service has failed this run.
    bool available() const { return !unavailable_; }
    // Notifications the service has accepted, and its id of the last one per channel.
    int delivered() const { return delivered_; }
    // The service's answers still awaited.
    int waiting() const { return static_cast<int>(pending_.size()); }

    static constexpr const char* kAppName = "Harrowmark";
    // How long an answer may take before the service counts as absent.
    static constexpr std::chrono::seconds kAnswerTimeout{5};

private:
    struct Pending {
        DBusPendingCall* call = nullptr;
        std::string channelId;
        Clock::time_point sent;
        bool cancelled = false;  // the channel was cancelled while the answer travelled
    };

    bool Connect();
    void Send(const ScheduledNotification& notification, Clock::time_point now);
    void ReadAnswers(Clock::time_point now);
    void GiveUp(const std::string& why);
    void Close(unsigned id);
    unsigned char UrgencyOf(const std::string& channelId) const;

    std::string busAddress_;
    DBusConnection* connection_ = nullptr;
    bool unavailable_ = false;
    NotificationSchedule schedule_;
    std::map<std::string, NotificationChannel> channels_;
    std::map<std::string, unsigned> shownIds_;  // the service's id of what each channel shows
    std::vector<Pending> pending_;
    int delivered_ = 0;
};

}  // namespace hm
