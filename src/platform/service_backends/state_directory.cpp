/*
 * Adds the game's folder to the state base; an empty base stays empty rather than becoming a path
 * at the root.
 */
#include "platform/service_backends/state_directory.hpp"

#include "platform/core/user_directories.hpp"

namespace hm {

std::string StateDirectory() {
    const std::string base = XdgBaseDirectory("XDG_STATE_HOME", ".local/state");
    return base.empty() ? base : base + "/harrowmark";
}

}  // namespace hm
