// Setting a damaged profile file aside, so that a fresh one can begin without destroying
// what the player had: the old file stays on disk for a developer to look at.
#pragma once

#include <optional>
#include <string>

namespace hm {

// Renames path to "<path>.corrupt-<local time>" (with "-2", "-3", ... when that name is taken),
// together with its SQLite companions ("-wal", "-journal"); the shared-memory index ("-shm") is
// only a cache and is removed. The new name, or nullopt with the reason in `error`.
std::optional<std::string> MoveAsideDamagedFile(const std::string& path, std::string& error);

}  // namespace hm
