// Start-up and shut-down hooks: modules that need the command line (the profile store,
// the audio device) are run from here instead of the shell knowing them. The game's
// start-up list (src/startup/game_startup.cpp) adds them, in the order they run.
#pragma once

#include <functional>
#include <string>

namespace hm {

struct CommandLine;

// A hook returns an error line to stop the start, or empty.
using StartupHook = std::function<std::string(const CommandLine&)>;
using ShutdownHook = std::function<void()>;

bool AddStartupHook(StartupHook hook);
bool AddShutdownHook(ShutdownHook hook);
std::string RunStartupHooks(const CommandLine& options);
// Runs in reverse order of registration.
void RunShutdownHooks();

}  // namespace hm
