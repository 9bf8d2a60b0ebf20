// Backing up and restoring the player's profile through SQLite's backup API, so that neither
// a log left by a killed game nor a game running at that moment can mix two profiles: a
// backup holds every commit up to the moment it is taken, in one self-contained file, and a
// restore replaces the whole profile in one commit (a running game reads the restored values
// with its next look at the file).
#pragma once

#include <string>

namespace hm {

// Copies the profile at profilePath into backupPath (created or replaced; it must be, or be
// able to become, a regular file). Empty on success, else why not, in one line.
std::string BackupProfile(const std::string& profilePath, const std::string& backupPath);

// Replaces the profile at profilePath (created when absent) by the backup at backupPath,
// after checking that the backup is a sound profile. Empty on success, else why not.
std::string RestoreProfile(const std::string& profilePath, const std::string& backupPath);

}  // namespace hm
