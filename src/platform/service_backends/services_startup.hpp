// The device services at start-up, chosen once the command line is known. A window run gets
// the desktop backends: the promotion "videos", the local analytics record, freedesktop
// notifications, the clipboard share sheet and the browser. A headless run must repeat
// exactly and reach nothing outside the game: it keeps the promotion videos (drawn by
// nobody, timed by the fixed frame step) and the share sheet with a clipboard in memory,
// and records the rest. The safe-area insets of the command line apply to both.
#pragma once

#include <string>

namespace hm {

struct CommandLine;

std::string StartServicesForRun(const CommandLine& options);
// Recording backends again; the desktop ones release what they hold.
void StopServicesForRun();

}  // namespace hm
