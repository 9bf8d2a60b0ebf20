// ZorvikAnalytics: starts the analytics service when its scene starts. Where the platform
// asks the player about tracking first, the service starts once the answer arrives,
// whatever it is; everywhere else it starts at once.
#pragma once

#include "platform/core/component.hpp"
#include "platform/service_backends/analytics_service.hpp"

namespace hm {

class ZorvikAnalytics : public Component {
    HM_COMPONENT(ZorvikAnalytics)
public:
    void Start() override;
    // The listener of the tracking question: each of the four answers starts the service.
    static void OnTrackingAuthorisation(TrackingAuthorisation answer);
};

}  // namespace hm
