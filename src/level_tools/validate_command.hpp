// `harrowmark --validate FILE...`: loads each level file the way the game would and prints one
// line per problem (a file the loader refuses gives the loader's line). A file is looked for
// where it is named first, then in the asset folder ("scenes/levels/port_01.json"). The exit
// code is 1 when any file has a problem, 0 when every one can work.
#pragma once

#include <string>
#include <vector>

namespace hm {

// Checks each file and returns the exit code. The shell runs it for --validate.
int ValidateLevelFiles(const std::vector<std::string>& files);

}  // namespace hm
