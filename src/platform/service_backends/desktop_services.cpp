// The desktop's device services: a run in a window records its analytics start locally, sends
// reminders over D-Bus, shares through the clipboard and opens links in the desktop's browser.
#include <memory>

#include "platform/service_backends/clipboard.hpp"
#include "platform/service_backends/clipboard_share_sheet.hpp"
#include "platform/service_backends/dbus_notifications.hpp"
#include "platform/service_backends/local_analytics.hpp"
#include "platform/service_backends/platform_services.hpp"
#include "platform/service_backends/services_startup.hpp"
#include "platform/service_backends/url_opener.hpp"

namespace hm {

void InstallDeviceServices() {
    PlatformServices::InstallAnalytics(std::make_unique<LocalAnalytics>());
    PlatformServices::InstallNotifications(std::make_unique<DbusNotifications>());
    PlatformServices::InstallShare(std::make_unique<ClipboardShareSheet>(std::make_unique<SdlClipboard>()));
    PlatformServices::InstallUrls(std::make_unique<SdlUrlOpener>());
}

}  // namespace hm
