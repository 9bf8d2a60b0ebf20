/*
 * Finds the ad network key and keeps it between lookups. Get calls Read on first use, which tries
 * the environment variable and then the file, and accepts a value only if IsValid does. The
 * outcome, an empty string included, stays in the static optional behind Cached until Forget
 * clears it, so neither the search nor its log line repeats before then.
 */
#include "platform/service_backends/ads_app_key.hpp"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "platform/core/log.hpp"
#include "platform/core/user_directories.hpp"

namespace hm {
namespace {

std::optional<std::string>& Cached() {
    static std::optional<std::string> key;
    return key;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The first line of the file without surrounding blanks; nullopt when there is no file.
std::optional<std::string> ReadKeyFile(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::string line;
    std::getline(in, line);
    const auto first = line.find_first_not_of(" \t\r");
    const auto last = line.find_last_not_of(" \t\r");
    // A blank first line gives an empty string rather than nullopt, so Read can tell a file
    // without a key from no file. For a blank, "ab" and a carriage return, first is 1 and last is
    // 2, which keeps two characters.
    return first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
}

std::string Read() {
    const std::string fromEnvironment = Environment(AdsAppKeySetting::kEnvironmentVariable);
    if (!fromEnvironment.empty()) {
        if (AdsAppKeySetting::IsValid(fromEnvironment)) return fromEnvironment;
        Log::Warning(std::string("xxx: ") + AdsAppKeySetting::kEnvironmentVariable +
                     " is not 32 letters or digits; the ad service starts without a key");
        // A malformed variable ends the search here; the key file is not tried in its place.
        return {};
    }
    const std::string path = AdsAppKeySetting::FilePath();
    if (std::optional<std::string> fromFile = ReadKeyFile(path)) {
        if (AdsAppKeySetting::IsValid(*fromFile)) return *fromFile;
        Log::Warning("xxx: " + path + " does not hold 32 letters or digits; the ad service starts without a key");
        return {};
    }
    Log::Info(std::string("xxx: this build has no AdsAppKey (") + AdsAppKeySetting::kEnvironmentVariable + " or " +
              (path.empty() ? std::string("a key file") : path) + "); the ad service starts without one");
    return {};
}

}  // namespace

bool AdsAppKeySetting::IsValid(std::string_view key) {
    if (key.size() != kLength) return false;
    // As unsigned char, bytes above 127 stay in the range isalnum is defined for.
    for (unsigned char c : key)
        if (!std::isalnum(c)) return false;
    return true;
}

std::string AdsAppKeySetting::FilePath() {
    const std::string base = XdgBaseDirectory("XDG_CONFIG_HOME", ".config");
    return base.empty() ? base : base + "/harrowmark/ads_app_key";
}

// The reference points into the cache, so it must not be used after Forget; copy the key to keep
// it longer.
const std::string& AdsAppKeySetting::Get() {
    std::optional<std::string>& cached = Cached();
    if (!cached) cached = Read();
    return *cached;
}

void AdsAppKeySetting::Forget() { Cached().reset(); }

}  // namespace hm
