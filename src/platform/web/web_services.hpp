// The browser's device services. Share: the Web Share API's sheet where the browser has one,
// else the clipboard with the same "Copied to clipboard" notice as the desktop. Notifications:
// the game keeps the schedule (as on the desktop) and shows each due notification through the
// Notification API once the player has allowed them (asked at their next touch after the first
// schedule); without that permission, one log line and the game goes on without them. The store
// page opens in a new tab (SDL's open-URL, http and https only); analytics stays in the
// device's memory.
#pragma once

#include <string>
#include <vector>

#include "platform/service_backends/clipboard.hpp"
#include "platform/service_backends/clipboard_share_sheet.hpp"
#include "platform/service_backends/notification_schedule.hpp"
#include "platform/service_backends/notification_service.hpp"
#include "platform/service_backends/share_sheet.hpp"

namespace hm {

class WebClipboard : public Clipboard {
public:
    bool SetText(const std::string& text) override;
    // What was last handed to the browser (a page may not read the clipboard back).
    std::string Text() const override { return text_; }

private:
    std::string text_;
};

class WebShareSheet : public ShareSheet {
public:
    WebShareSheet();
    void Share(const ShareRequest& request, ShareCallback callback) override;
    void Tick(float unscaledSeconds) override;

    static constexpr const char* kSelectedApp = "web share";

private:
    struct Waiting {
        int request = 0;
        ShareCallback callback;
    };
    ClipboardShareSheet clipboard_;
    std::vector<Waiting> waiting_;
};

class WebNotifications : public NotificationService {
public:
    void RegisterChannel(const NotificationChannel& channel) override;
    void Schedule(const ScheduledNotification& notification, Clock::time_point now) override;
    void Cancel(const std::string& channelId) override { schedule_.Remove(channelId); }
    bool IsScheduled(const std::string& channelId) const override { return schedule_.Has(channelId); }
    void Tick(Clock::time_point now) override;

private:
    NotificationSchedule schedule_;
    bool asked_ = false;
    bool refusalLogged_ = false;
};

}  // namespace hm
