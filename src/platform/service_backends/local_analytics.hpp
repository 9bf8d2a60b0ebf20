// LocalAnalytics: the desktop's analytics service. Nothing leaves the machine: starting the
// service appends one line to analytics.log in the state directory (the time, the component
// that started it), once per run; later starts are absorbed. A desktop
// never asks about tracking. A file that cannot be written costs one log line.
#pragma once

#include <string>

#include "platform/service_backends/analytics_service.hpp"

namespace hm {

class LocalAnalytics : public AnalyticsService {
public:
    // `directory` empty: the state directory.
    explicit LocalAnalytics(std::string directory = {});

    void Initialise(const std::string& startedBy) override;
    bool AsksForTrackingAuthorisation() const override { return false; }
    void RequestTrackingAuthorisation(std::function<void(TrackingAuthorisation)> answer) override;

    bool started() const { return started_; }
    std::string LogPath() const { return directory_ + "/analytics.log"; }

private:
    std::string directory_;
    bool started_ = false;
};

}  // namespace hm
