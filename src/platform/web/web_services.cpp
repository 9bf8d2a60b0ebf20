/*
 * Backs the game's clipboard, sharing and notifications with calls into the page, and installs
 * them with the analytics and URL services. The page cannot call back into a C++ callback here, so
 * Share stores the request's number and Tick polls it until an answer arrives. Notifications wait
 * in a schedule that Tick drains, handing each due one to the page.
 */
#include "platform/web/web_services.hpp"

#include <memory>
#include <utility>

#include "platform/core/log.hpp"
#include "platform/service_backends/local_analytics.hpp"
#include "platform/service_backends/platform_services.hpp"
#include "platform/service_backends/services_startup.hpp"
#include "platform/service_backends/url_opener.hpp"
#include "platform/web/web_page.hpp"

namespace hm {

bool WebClipboard::SetText(const std::string& text) {
    // On refusal text_ keeps the previous text, so Text() never reports something the browser
    // turned down.
    if (harrowmark_page_copy(text.c_str()) == 0) return false;
    text_ = text;
    return true;
}

WebShareSheet::WebShareSheet() : clipboard_(std::make_unique<WebClipboard>()) {}

void WebShareSheet::Share(const ShareRequest& request, ShareCallback callback) {
    if (harrowmark_page_can_share() == 0) {
        clipboard_.Share(request, std::move(callback));
        return;
    }
    waiting_.push_back({harrowmark_page_share(request.subject.c_str(), request.text.c_str()), std::move(callback)});
}

void WebShareSheet::Tick(float unscaledSeconds) {
    // Ticked even where a share sheet exists, because Share picks the route anew on each call.
    clipboard_.Tick(unscaledSeconds);
    // Answers come back on later frames, in any order; a callback may share again.
    std::vector<std::pair<ShareCallback, int>> answered;
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        const int result = harrowmark_page_share_result(it->request);
        if (result == 0) {
            ++it;
            continue;
        }
        // The page gives a result only once, so the entry leaves waiting_ in the same pass that
        // reads it.
        answered.emplace_back(std::move(it->callback), result);
        it = waiting_.erase(it);
    }
    // Run after the loop above because a callback that calls Share appends to waiting_, which
    // could invalidate its iterators.
    for (auto& [callback, result] : answered) {
        if (!callback) continue;
        if (result == 1) callback(ShareResult::Shared, kSelectedApp);
        else callback(ShareResult::NotShared, "");
    }
}

void WebNotifications::RegisterChannel(const NotificationChannel&) {}

void WebNotifications::Schedule(const ScheduledNotification& notification, Clock::time_point now) {
    schedule_.Set(notification, now);
    // The page is asked once per service object, at the first schedule, however many follow.
    if (asked_) return;
    asked_ = true;
    harrowmark_page_ask_notifications();
}

void WebNotifications::Tick(Clock::time_point now) {
    if (schedule_.empty()) return;
    for (const ScheduledNotification& due : schedule_.TakeDue(now)) {
        // The page call comes first in the condition, so each due notification is still tried
        // after the refusal was logged; only the log line is limited to one.
        if (harrowmark_page_notify(due.title.c_str(), due.text.c_str()) != 0 || refusalLogged_) continue;
        refusalLogged_ = true;
        Log::Warning("notifications: the browser has not allowed notifications; the game goes on without them");
    }
}

void InstallDeviceServices() {
    PlatformServices::InstallAnalytics(std::make_unique<LocalAnalytics>());
    PlatformServices::InstallNotifications(std::make_unique<WebNotifications>());
    PlatformServices::InstallShare(std::make_unique<WebShareSheet>());
    PlatformServices::InstallUrls(std::make_unique<SdlUrlOpener>());
}

}  // namespace hm
