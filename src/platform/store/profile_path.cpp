#include "platform/store/profile_path.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/core/log.hpp"

namespace hm {
namespace {

constexpr const char* kProfileInDataHome = "/harrowmark/profile.sqlite";

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string HomeDirectory() {
    std::string home = Environment("HOME");
    if (!home.empty()) return home;
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

}  // namespace

std::string DefaultProfilePath() {
    const std::string explicitPath = Environment("HARROWMARK_PROFILE");
    if (!explicitPath.empty()) return explicitPath;
    const std::string dataHome = Environment("XDG_DATA_HOME");
    if (!dataHome.empty() && dataHome.front() == '/') return dataHome + kProfileInDataHome;
    const std::string home = HomeDirectory();
    if (!home.empty()) return home + "/.local/share" + kProfileInDataHome;
    Log::Error("profile: no home directory to keep the profile in; progress is kept in memory for this run");
    return ":memory:";
}

}  // namespace hm
