/*
 * Stands in for the device services by storing requests in public lists, counters and flags.
 * Events and answers are held back until a tick or a direct call such as FinishVideo or Answer
 * releases them. State is updated before a listener or callback runs, so it may make a new request
 * from inside the call.
 */
#include "platform/service_backends/recording_services.hpp"

#include <algorithm>

#include "platform/core/log.hpp"

namespace hm {

void RecordingAdService::Initialise(const std::string& appKey) {
    // A flag, not a count: two calls before one tick record two keys but raise one success event.
    successPending_ = true;
    initialisedKeys.push_back(appKey);
}

void RecordingAdService::Tick(float) {
    if (!successPending_) return;
    successPending_ = false;
    initialisationSucceeded.Invoke();
}

void RecordingAdService::ShowRewardedVideo(const std::string& placement) {
    // Recorded before the ready check, so refused requests are listed too.
    shownPlacements.push_back(placement);
    if (!ready) return;
    // Each showing uses up the ready video; another needs MakeVideoReady first.
    ready = false;
    playing = placement;
    rewardedVideoAvailabilityChanged.Invoke(false);
}

void RecordingAdService::MakeVideoReady() {
    ready = true;
    rewardedVideoAvailabilityChanged.Invoke(true);
}

void RecordingAdService::FinishVideo() {
    if (!playing) return;
    // Copied because reset() destroys the string before the event passes it on.
    std::string placement = *playing;
    playing.reset();
    rewardedVideoRewarded.Invoke(placement);
}

void RecordingAdService::CloseVideo() { playing.reset(); }

void RecordingAnalytics::RequestTrackingAuthorisation(std::function<void(TrackingAuthorisation)> answer) {
    ++trackingRequests;
    // A second request replaces an unanswered first one, whose callback then never runs.
    pending_ = std::move(answer);
}

void RecordingAnalytics::Answer(TrackingAuthorisation answer) {
    if (!pending_) return;
    auto listener = std::move(pending_);
    // A moved-from std::function has an unspecified state; clearing it makes a repeated Answer
    // return early.
    pending_ = nullptr;
    listener(answer);
}

void RecordingNotifications::Schedule(const ScheduledNotification& notification, Clock::time_point) {
    ++scheduleCalls;
    // Removing the channel's old entry first keeps one entry per channel; the replacement is not
    // listed in `cancelled`.
    std::erase_if(scheduled, [&](const ScheduledNotification& n) { return n.channelId == notification.channelId; });
    scheduled.push_back(notification);
}

void RecordingNotifications::Cancel(const std::string& channelId) {
    cancelled.push_back(channelId);
    std::erase_if(scheduled, [&](const ScheduledNotification& n) { return n.channelId == channelId; });
}

bool RecordingNotifications::IsScheduled(const std::string& channelId) const {
    return std::any_of(scheduled.begin(), scheduled.end(),
                       [&](const ScheduledNotification& n) { return n.channelId == channelId; });
}

void RecordingShareSheet::Share(const ShareRequest& request, ShareCallback callback) {
    requests.push_back(request);
    // An empty callback is queued as well, so answers stay in step with requests.
    waiting_.push_back(std::move(callback));
}

bool RecordingShareSheet::Answer(ShareResult result, const std::string& app) {
    if (waiting_.empty()) return false;
    ShareCallback callback = std::move(waiting_.front());
    waiting_.erase(waiting_.begin());
    if (callback) callback(result, app);
    return true;
}

bool RecordingUrlOpener::Open(const std::string& url) {
    // The same check as SdlUrlOpener, so a refused address fails here too and is not recorded.
    if (!IsOpenableWebAddress(url)) return false;
    opened.push_back(url);
    Log::Info("services: the browser would open " + url);
    return true;
}

}  // namespace hm
