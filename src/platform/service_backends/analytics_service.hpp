// AnalyticsService: the analytics service of the platform. The game only starts it; it sends
// no events of its own. Where the platform asks the player about tracking first (iOS), the
// answer arrives later and the service starts whatever it is.
#pragma once

#include <functional>
#include <string>

namespace hm {

enum class TrackingAuthorisation : int { NotDetermined = 0, Restricted = 1, Denied = 2, Authorised = 3 };

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    // Starts the service; `startedBy` names the component asking. Later calls are absorbed.
    virtual void Initialise(const std::string& startedBy) = 0;
    // Whether the platform asks the player about tracking before the service may start.
    virtual bool AsksForTrackingAuthorisation() const = 0;
    // Asks the player; `answer` is called once, later, with what they chose.
    virtual void RequestTrackingAuthorisation(std::function<void(TrackingAuthorisation)> answer) = 0;
};

}  // namespace hm
