/*
 * Keeps two lists of hooks, created on first use so that modules can register during static
 * initialisation. Startup runs in order of registration and stops at the first error, leaving
 * later hooks uncalled; shutdown runs the whole list backwards.
 */
#include "platform/app/startup.hpp"

#include <vector>

namespace hm {
namespace {
std::vector<StartupHook>& Startups() {
    static std::vector<StartupHook> hooks;
    return hooks;
}
std::vector<ShutdownHook>& Shutdowns() {
    static std::vector<ShutdownHook> hooks;
    return hooks;
}
}  // namespace

bool AddStartupHook(StartupHook hook) {
    Startups().push_back(std::move(hook));
    return true;
}

bool AddShutdownHook(ShutdownHook hook) {
    Shutdowns().push_back(std::move(hook));
    return true;
}

std::string RunStartupHooks(const CommandLine& options) {
    for (auto& hook : Startups()) {
        std::string error = hook(options);
        if (!error.empty()) return error;
    }
    return {};
}

void RunShutdownHooks() {
    for (auto it = Shutdowns().rbegin(); it != Shutdowns().rend(); ++it) (*it)();
}

}  // namespace hm
