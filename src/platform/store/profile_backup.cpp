#include "platform/store/profile_backup.hpp"

#include <sqlite3.h>

#include <filesystem>

#include "platform/store/damaged_file.hpp"
#include "platform/store/prefs_table.hpp"

namespace hm {
namespace {

namespace fs = std::filesystem;

// A restore may wait this long for a running game to let go of the file between its saves.
constexpr int kBusyTimeoutMs = 2000;

// Closes the connection when it goes.
class Connection {
public:
    Connection(const std::string& path, int flags) {
        code_ = sqlite3_open_v2(path.c_str(), &handle_, flags, nullptr);
        if (handle_) sqlite3_busy_timeout(handle_, kBusyTimeoutMs);
    }
    ~Connection() { sqlite3_close_v2(handle_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool Opened() const { return code_ == SQLITE_OK; }
    sqlite3* handle() const { return handle_; }
    std::string Error() const { return handle_ ? sqlite3_errmsg(handle_) : sqlite3_errstr(code_); }

private:
    sqlite3* handle_ = nullptr;
    int code_ = SQLITE_OK;
};

// Only a regular file (or a name that does not exist yet) can take a profile: a fifo would
// block, a device would swallow it.
std::string CheckRegularOrAbsent(const std::string& path) {
    std::error_code failure;
    const fs::file_status status = fs::status(path, failure);
    if (status.type() == fs::file_type::not_found) return {};
    if (failure) return path + ": " + failure.message();
    if (status.type() != fs::file_type::regular) return path + " is not a regular file";
    return {};
}

std::string CheckExistingProfile(const std::string& path) {
    std::error_code failure;
    if (!fs::is_regular_file(path, failure)) return path + " is not a profile file (no such regular file)";
    return {};
}

// Copies every page of `from` into `to` in one step: one commit on the destination.
std::string CopyPages(const Connection& from, const Connection& to) {
    sqlite3_backup* backup = sqlite3_backup_init(to.handle(), "main", from.handle(), "main");
    if (!backup) return to.Error();
    const int step = sqlite3_backup_step(backup, -1);
    const int finish = sqlite3_backup_finish(backup);
    if (step != SQLITE_DONE) return sqlite3_errstr(step);
    if (finish != SQLITE_OK) return to.Error();
    return {};
}

// A backup must be a profile the game will read, not a file that would be set aside.
std::string CheckSoundProfile(const Connection& backup, const std::string& path) {
    sqlite3_stmt* check = nullptr;
    std::string verdict;
    if (sqlite3_prepare_v2(backup.handle(), "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        verdict = text ? text : "";
    } else {
        verdict = backup.Error();
    }
    sqlite3_finalize(check);
    if (verdict != "ok") return path + " is not a sound profile (" + verdict.substr(0, verdict.find('\n')) + ")";
    const PrefsTableShape shape = ReadPrefsTableShape(backup.handle());
    if (shape != PrefsTableShape::Current && shape != PrefsTableShape::BeforeStrict) {
        return path + " is not a profile (it holds no profile table)";
    }
    return {};
}

bool IsDamage(const std::string& error) {
    return error == sqlite3_errstr(SQLITE_NOTADB) || error == sqlite3_errstr(SQLITE_CORRUPT);
}

// The backup's pages into the profile at path, through the profile's own log. Whatever log
// stood beside the profile is behind this commit; folding it in leaves the profile file
// holding the backup alone.
std::string CopyInto(const std::string& path, const Connection& backup) {
    const Connection profile(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!profile.Opened()) return profile.Error();
    if (std::string error = CopyPages(backup, profile); !error.empty()) return error;
    sqlite3_exec(profile.handle(), "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    sqlite3_wal_checkpoint_v2(profile.handle(), "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    return {};
}

}  // namespace

std::string BackupProfile(const std::string& profilePath, const std::string& backupPath) {
    if (std::string error = CheckExistingProfile(profilePath); !error.empty()) return error;
    if (std::string error = CheckRegularOrAbsent(backupPath); !error.empty()) return "cannot back up to " + error;
    // Read-write, so that SQLite takes in the log a killed game left beside the profile.
    const Connection profile(profilePath, SQLITE_OPEN_READWRITE);
    if (!profile.Opened()) return "cannot open " + profilePath + ": " + profile.Error();
    const Connection backup(backupPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!backup.Opened()) return "cannot write " + backupPath + ": " + backup.Error();
    if (std::string error = CopyPages(profile, backup); !error.empty()) return "cannot write " + backupPath + ": " + error;
    // One file with no log beside it: the backup can be copied, mailed or kept as it is.
    if (sqlite3_exec(backup.handle(), "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return "cannot write " + backupPath + ": " + backup.Error();
    }
    return {};
}

std::string RestoreProfile(const std::string& profilePath, const std::string& backupPath) {
    if (std::string error = CheckExistingProfile(backupPath); !error.empty()) return error;
    if (std::string error = CheckRegularOrAbsent(profilePath); !error.empty()) return "cannot restore to " + error;
    const Connection backup(backupPath, SQLITE_OPEN_READONLY);
    if (!backup.Opened()) return "cannot read " + backupPath + ": " + backup.Error();
    if (std::string error = CheckSoundProfile(backup, backupPath); !error.empty()) return error;
    std::error_code ignored;
    const fs::path folder = fs::path(profilePath).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ignored);
    std::string error = CopyInto(profilePath, backup);
    // A damaged profile is what a backup is for: it is set aside as the game would, and the
    // backup goes into a new file.
    if (!error.empty() && IsDamage(error)) {
        std::string reason;
        if (!MoveAsideDamagedFile(profilePath, reason)) return "cannot restore " + profilePath + ": " + reason;
        error = CopyInto(profilePath, backup);
    }
    return error.empty() ? std::string() : "cannot restore " + profilePath + ": " + error;
}

}  // namespace hm
