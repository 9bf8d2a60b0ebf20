/*
 * Appends one UTC-stamped line to a log file on the first Initialise, and reports in the game's
 * log whether that worked.
 */
#include "platform/service_backends/local_analytics.hpp"

#include <ctime>
#include <filesystem>
#include <fstream>

#include "platform/core/log.hpp"
#include "platform/service_backends/state_directory.hpp"

namespace hm {
namespace {

std::string UtcTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

}  // namespace

LocalAnalytics::LocalAnalytics(std::string directory)
    : directory_(directory.empty() ? StateDirectory() : std::move(directory)) {}

void LocalAnalytics::Initialise(const std::string& startedBy) {
    if (started_) return;
    // Set before the attempt, so a start that could not be recorded is not tried again by a later
    // call.
    started_ = true;
    // This has to come before any use of LogPath, which would give /analytics.log for an empty
    // directory.
    if (directory_.empty()) {
        Log::Warning("analytics: no home directory; the start-up is not recorded");
        return;
    }
    std::error_code error;
    // With an error code the call does not throw when the directory cannot be made; the failure
    // shows when the file does not open.
    std::filesystem::create_directories(directory_, error);
    std::ofstream out(LogPath(), std::ios::app);
    if (out) out << UtcTimestamp() << " started by " << startedBy << "\n";
    if (!out) {
        Log::Warning("analytics: cannot write " + LogPath() + "; the start-up is not recorded");
        return;
    }
    Log::Info("analytics: started by " + startedBy + ", recorded in " + LogPath());
}

void LocalAnalytics::RequestTrackingAuthorisation(std::function<void(TrackingAuthorisation)> answer) {
    // Never asked on a desktop; a caller that asks anyway hears "not determined".
    if (answer) answer(TrackingAuthorisation::NotDetermined);
}

}  // namespace hm
