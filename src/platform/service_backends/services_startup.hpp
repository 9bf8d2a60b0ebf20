// The device services at start-up, chosen once the command line is known. A run that draws
// gets the device's backends: the promotion "videos", and on the desktop the local analytics
// record, freedesktop notifications, the clipboard share sheet and the browser (in a browser,
// the page's own: platform/web/web_services.hpp). A headless run must repeat exactly and
// reach nothing outside the game: it keeps the promotion videos (drawn by nobody, timed by the
// fixed frame step) and the share sheet with a clipboard in memory, and records the rest.
// The safe-area insets of the command line apply to both.
#pragma once

#include <string>

namespace hm {

struct CommandLine;

std::string StartServicesForRun(const CommandLine& options);
// The device's own backends for a run that draws: the desktop's (desktop_services.cpp) or the
// browser's (platform/web/web_services.cpp); the build has one of them.
void InstallDeviceServices();
// Recording backends again; the desktop ones release what they hold.
void StopServicesForRun();

}  // namespace hm
