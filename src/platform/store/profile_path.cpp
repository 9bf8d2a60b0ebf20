/*
 * Chooses the profile's path from the first source that gives one: an explicit setting, the data
 * directory, the home directory, then an in-memory database. An empty variable counts as unset.
 */
#include "platform/store/profile_path.hpp"

#include <cstdlib>

#include "platform/core/log.hpp"
#include "platform/core/user_directories.hpp"

namespace hm {
namespace {

constexpr const char* kProfileInDataHome = "/harrowmark/profile.sqlite";

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

std::string DefaultProfilePath() {
    const std::string explicitPath = Environment("HARROWMARK_PROFILE");
    if (!explicitPath.empty()) return explicitPath;
    const std::string dataHome = Environment("XDG_DATA_HOME");
    // A relative path is passed over, and the search goes on to the home directory.
    if (!dataHome.empty() && dataHome.front() == '/') return dataHome + kProfileInDataHome;
    const std::string home = HomeDirectory();
    if (!home.empty()) return home + "/.local/share" + kProfileInDataHome;
    Log::Error("profile: no home directory to keep the profile in; progress is kept in memory for this run");
    return ":memory:";
}

}  // namespace hm
