/*
 * Start either initialises the service directly or asks the tracking question and returns, leaving
 * initialisation to the listener, which logs the answer first.
 */
#include "services/zorvik_analytics.hpp"

#include "platform/assets/type_registry.hpp"
#include "platform/core/log.hpp"
#include "platform/service_backends/platform_services.hpp"

namespace hm {

HM_REGISTER_COMPONENT(ZorvikAnalytics)

namespace {

const char* AnswerName(TrackingAuthorisation answer) {
    switch (answer) {
        case TrackingAuthorisation::Restricted: return "restricted";
        case TrackingAuthorisation::Denied: return "denied";
        case TrackingAuthorisation::Authorised: return "authorised";
        // Breaks to the final return, which therefore also covers a value outside the enumerators.
        case TrackingAuthorisation::NotDetermined: break;
    }
    return "not determined";
}

}  // namespace

void ZorvikAnalytics::Start() {
    AnalyticsService& service = PlatformServices::Analytics();
    if (service.AsksForTrackingAuthorisation()) {
        // The listener is static and uses no component state, so a late answer does not need this
        // component to be alive.
        service.RequestTrackingAuthorisation(&ZorvikAnalytics::OnTrackingAuthorisation);
        return;
    }
    service.Initialise(kTypeName);
}

void ZorvikAnalytics::OnTrackingAuthorisation(TrackingAuthorisation answer) {
    Log::Info(std::string("analytics: tracking ") + AnswerName(answer));
    PlatformServices::Analytics().Initialise(kTypeName);
}

}  // namespace hm
