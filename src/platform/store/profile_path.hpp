// Where the player's profile lives when the command line names no file.
#pragma once

#include <string>

namespace hm {

// $HARROWMARK_PROFILE when set; else $XDG_DATA_HOME/harrowmark/profile.sqlite (an absolute
// XDG_DATA_HOME only, as the XDG rules ask); else ~/.local/share/harrowmark/profile.sqlite,
// with ~ from $HOME or the password database. ":memory:" (logged) when there is no home at all.
std::string DefaultProfilePath();

}  // namespace hm
