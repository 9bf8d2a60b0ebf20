/*
 * Resolves per-account directories from the environment, asking the password database for the home
 * only when HOME gives none; nothing is cached.
 */
#include "platform/core/user_directories.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace hm {

std::string HomeDirectory() {
    const char* home = std::getenv("HOME");
    // A HOME that is set but empty counts as unset.
    if (home && *home) return home;
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

std::string XdgBaseDirectory(const char* variable, const char* homeFallback) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return value;
    const std::string home = HomeDirectory();
    if (home.empty()) return {};
    return home + "/" + homeFallback;
}

}  // namespace hm
