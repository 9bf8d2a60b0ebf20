// The XDG base directories of the player's account: $<variable> when it is an absolute path
// (as the XDG rules ask), else the home directory followed by the fallback (".local/state"),
// with the home from $HOME or the password database. Empty when there is no home at all.
#pragma once

#include <string>

namespace hm {

std::string HomeDirectory();
std::string XdgBaseDirectory(const char* variable, const char* homeFallback);

}  // namespace hm
