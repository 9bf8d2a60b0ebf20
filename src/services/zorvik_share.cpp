/*
 * Builds the share message, hands it to the platform at the end of the frame and logs the outcome.
 */
#include "services/zorvik_share.hpp"

#include "platform/assets/method_registry.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/core/log.hpp"
#include "platform/core/routines.hpp"
#include "platform/service_backends/platform_services.hpp"
#include "services/store_listing.hpp"

namespace hm {

HM_REGISTER_COMPONENT(ZorvikShare)
HM_REGISTER_METHOD(ZorvikShare, OnShareClicked)

ShareRequest ZorvikShare::Request() { return {kSubject, kTextStart + StoreListing::StoreLink()}; }

void ZorvikShare::ShareGameLink(Component& owner) {
    // Request runs inside the routine, so the store link is looked up only then. Both functions
    // are static, so the lambda captures nothing.
    Routines::AtEndOfFrame(owner, [] { PlatformServices::Share().Share(Request(), &ZorvikShare::OnShareResult); });
}

void ZorvikShare::OnShareResult(ShareResult result, const std::string& selectedApp) {
    Log::Info("Share result: " + std::string(ShareResultName(result)) + ", selected app: " + selectedApp);
}

}  // namespace hm
