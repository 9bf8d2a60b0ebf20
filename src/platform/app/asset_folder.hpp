// Where a run finds the game's assets. `--assets DIR` wins; otherwise the first of these
// folders that holds a scene index (scenes/index.json):
//   1. `assets` next to the binary: a build tree (the build links it to the checkout's);
//   2. `../share/harrowmark` from the binary: an installed game, wherever its prefix lies;
//   3. the install prefix the game was built for (`share/harrowmark` under it);
//   4. the checkout the game was built from, for a binary copied somewhere else.
#pragma once

#include <string>
#include <vector>

namespace hm {

// The folders above for a binary in `binaryDir`, in the order they are tried.
std::vector<std::string> AssetFolderCandidates(const std::string& binaryDir);
// The first candidate that holds a scene index, or empty.
std::string FirstAssetFolder(const std::vector<std::string>& candidates);
// The folder of the running binary, or empty when the system does not say.
std::string RunningBinaryFolder();

}  // namespace hm
