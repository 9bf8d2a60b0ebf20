// The SQLite file behind the preference store. A player can read it with the sqlite3 tool:
//
//   CREATE TABLE prefs (
//     key   TEXT PRIMARY KEY NOT NULL,
//     kind  TEXT NOT NULL CHECK (kind = 'int' OR kind = 'float' OR kind = 'string'),
//     value ANY NOT NULL            -- INTEGER for int, REAL for float, TEXT for string
//   ) STRICT, WITHOUT ROWID;
//
// The file runs in WAL mode: a process killed mid-write leaves the last committed state, and
// a clean close folds the log back into the file. A file the game may not write is read and
// the run is played from memory. Two game processes may share one file: each change is a
// read-modify-write under the file's write lock (BeginTransaction), so neither undoes the
// other's progress.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>

#include "platform/store/preference_value.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace hm {

// The outcome of one batch of writes: SQLite's result code (0 when saved) and its message.
struct DatabaseWriteResult {
    int code = 0;
    std::string message;
    bool Saved() const { return code == 0; }
};

// What a failed write tells the player: "disk full" for a full disk, however SQLite put it
// (its own code, or an I/O error whose system error is ENOSPC); else SQLite's message.
std::string DescribeWriteFailure(int code, int systemError, const std::string& message);

class PreferenceDatabase {
public:
    // Opens or creates the file at path and loads every entry into `entries`. A damaged file
    // (or one whose prefs table is not a profile's) is moved aside as "<path>.corrupt-<time>"
    // (one log line) and a fresh file begins. Null, after one log line, when the file cannot be
    // written: `entries` then holds what could be read (nothing when it cannot be read either)
    // and the caller keeps the profile in memory.
    static std::unique_ptr<PreferenceDatabase> Open(const std::string& path, PreferenceMap& entries);

    ~PreferenceDatabase();
    PreferenceDatabase(const PreferenceDatabase&) = delete;
    PreferenceDatabase& operator=(const PreferenceDatabase&) = delete;

    // Takes the file's write lock (BEGIN IMMEDIATE) for a read-modify-write: until Write or
    // EndTransaction, no other process commits, so values read now are still current when the
    // changes made from them are written. SQLite's result code.
    int BeginTransaction();
    // Ends a transaction that wrote nothing.
    void EndTransaction();
    // Whether another process (or connection) committed to the file since the last call.
    bool ChangedElsewhere();
    // Every entry of the file as it is now; SQLite's result code.
    int Load(PreferenceMap& entries);

    // Writes every change in one transaction, the open one when there is one: all of them
    // reach the file, or none.
    DatabaseWriteResult Write(std::span<const PreferenceChange> changes);

    const std::string& Path() const { return path_; }

private:
    PreferenceDatabase(std::string path, sqlite3* connection);
    bool PrepareStatements();
    int Upsert(std::span<const PreferenceChange> rows);
    int Apply(const PreferenceChange& change);
    // Rolls back what the failed batch began, so the file keeps its last committed state.
    DatabaseWriteResult Failure(int code);

    std::string path_;
    sqlite3* connection_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    // upserts_[n - 1] writes n rows in one statement: a value and its two companions go to the
    // file in a single autocommitted statement, without the cost of BEGIN and COMMIT.
    static constexpr std::size_t kMaxRowsPerUpsert = 4;
    std::array<sqlite3_stmt*, kMaxRowsPerUpsert> upserts_{};
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* dataVersion_ = nullptr;
    long long lastDataVersion_ = -1;
};

}  // namespace hm
