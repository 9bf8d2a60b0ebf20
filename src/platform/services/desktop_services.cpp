/*
 * Fills four slots of PlatformServices with their desktop implementations, handing each over as a
 * unique_ptr. StartServicesForRun calls it only for a run in a window, after resetting the slots
 * and installing the ads service.
 */
#include <memory>

#include "platform/services/clipboard.hpp"
#include "platform/services/clipboard_share_sheet.hpp"
#include "platform/services/dbus_notifications.hpp"
#include "platform/services/local_analytics.hpp"
#include "platform/services/platform_services.hpp"
#include "platform/services/services_startup.hpp"
#include "platform/services/url_opener.hpp"

namespace hm {

void InstallDeviceServices() {
    PlatformServices::InstallAnalytics(std::make_unique<LocalAnalytics>());
    PlatformServices::InstallNotifications(std::make_unique<DbusNotifications>());
    PlatformServices::InstallShare(std::make_unique<ClipboardShareSheet>(std::make_unique<SdlClipboard>()));
    PlatformServices::InstallUrls(std::make_unique<SdlUrlOpener>());
}

}  // namespace hm
