/*
 * Sets up the device services for one run and puts recording backends back at its end. Start
 * resets first, so no backend of an earlier run remains, then installs the promotion ads for both
 * kinds of run and branches on whether there is a window. The returned string is empty on both
 * paths.
 */
#include "platform/service_backends/services_startup.hpp"

#include <memory>

#include "platform/app/command_line.hpp"
#include "platform/app/shell.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/core/screen.hpp"
#include "platform/service_backends/ad_promotions.hpp"
#include "platform/service_backends/ads_app_key.hpp"
#include "platform/service_backends/clipboard_share_sheet.hpp"
#include "platform/service_backends/platform_services.hpp"
#include "platform/service_backends/promotion_ad_service.hpp"

namespace hm {

std::string StartServicesForRun(const CommandLine& options) {
    Screen::SetSafeAreaInsets(options.safeAreaInsets);
    PlatformServices::Reset();
    AdsAppKeySetting::Forget();
    // A null result from Load is accepted: the ad service then holds no promotions.
    PlatformServices::InstallAds(
        std::make_unique<PromotionAdService>(AssetDatabase::Load<AdPromotions>(AdPromotions::kPath)));
    if (!RunsInWindow(options)) {
        PlatformServices::InstallShare(std::make_unique<ClipboardShareSheet>(std::make_unique<MemoryClipboard>()));
        return {};
    }
    InstallDeviceServices();
    return {};
}

void StopServicesForRun() {
    PlatformServices::Reset();
    Screen::SetSafeAreaInsets({});
}

}  // namespace hm
