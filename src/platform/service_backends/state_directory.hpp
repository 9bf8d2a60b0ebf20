// Where the game keeps what it records about itself on this machine (not the profile):
// $XDG_STATE_HOME/harrowmark (an absolute XDG_STATE_HOME only, as the XDG rules ask), else
// ~/.local/state/harrowmark. Empty when there is no home directory.
#pragma once

#include <string>

namespace hm {

std::string StateDirectory();

}  // namespace hm
