/*
 * Its component's Start passes its own type name to the shared analytics service's Initialise.
 */
#include "services/lumeth_analytics.hpp"

#include "platform/assets/type_registry.hpp"
#include "platform/service_backends/platform_services.hpp"

namespace hm {

HM_REGISTER_COMPONENT(LumethAnalytics)

void LumethAnalytics::Start() { PlatformServices::Analytics().Initialise(kTypeName); }

}  // namespace hm
