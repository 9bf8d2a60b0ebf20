/*
 * Sets up the platform services when a run starts and takes them down when it ends, through two
 * hooks registered during static initialisation. Starting begins with a reset, so services
 * installed earlier do not carry over. Ads are installed for every run; the rest depends on
 * whether it has a window.
 */
#include "platform/services/services_startup.hpp"

#include <memory>

#include "platform/app/command_line.hpp"
#include "platform/app/shell.hpp"
#include "platform/app/startup.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/core/screen.hpp"
#include "platform/services/ad_promotions.hpp"
#include "platform/services/ads_app_key.hpp"
#include "platform/services/clipboard_share_sheet.hpp"
#include "platform/services/platform_services.hpp"
#include "platform/services/promotion_ad_service.hpp"

namespace hm {
namespace {

[[maybe_unused]] const bool kHooksRegistered =
    AddStartupHook(StartServicesForRun) && AddShutdownHook(StopServicesForRun);

}  // namespace

std::string StartServicesForRun(const CommandLine& options) {
    Screen::SetSafeAreaInsets(options.safeAreaInsets);
    PlatformServices::Reset();
    AdsAppKeySetting::Forget();
    PlatformServices::InstallAds(
        std::make_unique<PromotionAdService>(AssetDatabase::Load<AdPromotions>(AdPromotions::kPath)));
    // A run without a window shares through a MemoryClipboard and returns before the desktop
    // services are installed.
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
