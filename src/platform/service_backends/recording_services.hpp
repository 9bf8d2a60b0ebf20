// Recording backends: every device service as a double that keeps what it was asked, for
// tests and for headless runs (which must repeat exactly and reach nothing outside the game).
// Tests drive their events by hand (MakeVideoReady, FinishVideo, Answer...).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/service_backends/ad_service.hpp"
#include "platform/service_backends/analytics_service.hpp"
#include "platform/service_backends/notification_service.hpp"
#include "platform/service_backends/share_sheet.hpp"
#include "platform/service_backends/url_opener.hpp"

namespace hm {

class RecordingAdService : public AdService {
public:
    void Initialise(const std::string& appKey) override;
    bool IsRewardedVideoReady() const override { return ready; }
    void ShowRewardedVideo(const std::string& placement) override;
    bool IsRewardedVideoPlaying() const override { return playing.has_value(); }
    // The success event follows each Initialise on the next tick, as a real service's.
    void Tick(float unscaledSeconds) override;

    // A video finished loading: ready, and the availability event.
    void MakeVideoReady();
    // The video being shown was watched to its end: the reward event with its placement.
    void FinishVideo();
    // The video being shown was closed early: no reward.
    void CloseVideo();

    std::vector<std::string> initialisedKeys;
    std::vector<std::string> shownPlacements;
    bool ready = false;
    std::optional<std::string> playing;  // the placement being shown

private:
    bool successPending_ = false;
};

class RecordingAnalytics : public AnalyticsService {
public:
    void Initialise(const std::string& startedBy) override { initialisations.push_back(startedBy); }
    bool AsksForTrackingAuthorisation() const override { return asksForTracking; }
    void RequestTrackingAuthorisation(std::function<void(TrackingAuthorisation)> answer) override;
    // Gives the pending request its answer.
    void Answer(TrackingAuthorisation answer);

    bool asksForTracking = false;
    int trackingRequests = 0;
    std::vector<std::string> initialisations;

private:
    std::function<void(TrackingAuthorisation)> pending_;
};

class RecordingNotifications : public NotificationService {
public:
    void RegisterChannel(const NotificationChannel& channel) override { channels.push_back(channel); }
    void Schedule(const ScheduledNotification& notification, Clock::time_point now) override;
    void Cancel(const std::string& channelId) override;
    bool IsScheduled(const std::string& channelId) const override;
    void Tick(Clock::time_point) override {}

    std::vector<NotificationChannel> channels;
    // What is scheduled now, one entry per channel.
    std::vector<ScheduledNotification> scheduled;
    int scheduleCalls = 0;
    std::vector<std::string> cancelled;
};

class RecordingShareSheet : public ShareSheet {
public:
    // Keeps the request; the callback waits for Answer.
    void Share(const ShareRequest& request, ShareCallback callback) override;
    void Tick(float) override {}
    // Answers the oldest request still waiting; false when none waits.
    bool Answer(ShareResult result, const std::string& app);

    std::vector<ShareRequest> requests;

private:
    std::vector<ShareCallback> waiting_;
};

class RecordingUrlOpener : public UrlOpener {
public:
    bool Open(const std::string& url) override;
    std::vector<std::string> opened;
};

}  // namespace hm
