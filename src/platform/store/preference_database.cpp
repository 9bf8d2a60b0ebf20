#include "platform/store/preference_database.hpp"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>

#include "platform/core/log.hpp"
#include "platform/core/loggable_text.hpp"
#include "platform/store/damaged_file.hpp"
#include "platform/store/prefs_table.hpp"

namespace hm {
namespace {

namespace fs = std::filesystem;

// How long a write waits for another process (a player's sqlite3 session) to let go of the
// file. Short: the game's frame must not stall; a failed write is kept in memory and retried.
constexpr int kBusyTimeoutMs = 100;

constexpr const char* kSelectAll = "SELECT key, kind, value FROM prefs";
constexpr const char* kUpsertConflict = " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kErase = "DELETE FROM prefs WHERE key = ?1";

// Damaged: a fresh file cures it. Denied: the file (or its folder) may not be written, which
// no renaming cures, but the profile may still be read. Unusable: anything else (no memory).
enum class OpenStatus { Ready, Damaged, Denied, Unusable };

// For playing; or, when the file may not be written, only for reading it. A read-only open of
// a file in WAL mode needs its shared-memory index beside it; a folder that cannot hold one is
// read as immutable (nothing else writes there either).
enum class Access { ReadWrite, ReadOnly, Immutable };

struct OpenAttempt {
    OpenStatus status = OpenStatus::Unusable;
    sqlite3* connection = nullptr;
    std::string reason;
    bool readOnly = false;
};

bool IsPermissionCode(int primary) {
    return primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_AUTH;
}

// access() answers for this process's user as the file system will, root included.
bool LacksWriteAccess(const std::string& path) {
    std::error_code ignored;
    const fs::path directory = fs::path(path).parent_path();
    if (access(directory.empty() ? "." : directory.c_str(), W_OK) != 0) return true;
    return fs::exists(path, ignored) && access(path.c_str(), R_OK | W_OK) != 0;
}

OpenStatus ClassifyFailure(int code, const std::string& path) {
    const int primary = code & 0xFF;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) return OpenStatus::Damaged;
    if (IsPermissionCode(primary) || LacksWriteAccess(path)) return OpenStatus::Denied;
    return OpenStatus::Unusable;
}

OpenAttempt Fail(sqlite3* connection, const std::string& path, int code, std::string reason) {
    sqlite3_close_v2(connection);
    return {ClassifyFailure(code, path), nullptr, std::move(reason)};
}

OpenAttempt FailWithMessage(sqlite3* connection, const std::string& path, int code) {
    if (!connection) return Fail(connection, path, code, sqlite3_errstr(code));
    return Fail(connection, path, code,
                DescribeWriteFailure(code, sqlite3_system_errno(connection), sqlite3_errmsg(connection)));
}

std::string_view ColumnText(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    if (text == nullptr) return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(row, column))};
}

bool DecodeInt(sqlite3_stmt* row, int column, PreferenceValue& value) {
    if (sqlite3_column_type(row, column) != SQLITE_INTEGER) return false;
    const sqlite3_int64 number = sqlite3_column_int64(row, column);
    if (number < INT32_MIN || number > INT32_MAX) return false;
    value.emplace<int>(static_cast<int>(number));
    return true;
}

bool DecodeFloat(sqlite3_stmt* row, int column, PreferenceValue& value) {
    const int type = sqlite3_column_type(row, column);
    if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return false;
    const double number = sqlite3_column_double(row, column);
    if (!std::isfinite(number) || std::fabs(number) > FLT_MAX) return false;
    value.emplace<float>(static_cast<float>(number));
    return true;
}

// The table of earlier versions stored a string that looked like a number as that number;
// its text is the nearest thing to what was written (the digest then decides).
bool DecodeString(sqlite3_stmt* row, int column, PreferenceValue& value) {
    const int type = sqlite3_column_type(row, column);
    if (type != SQLITE_TEXT && type != SQLITE_INTEGER && type != SQLITE_FLOAT) return false;
    value.emplace<std::string>(ColumnText(row, column));
    return true;
}

// A row edited by hand into something the game cannot hold reads as absent.
bool DecodeValue(std::string_view kind, sqlite3_stmt* row, int column, PreferenceValue& value) {
    if (kind == "int") return DecodeInt(row, column, value);
    if (kind == "float") return DecodeFloat(row, column, value);
    if (kind == "string") return DecodeString(row, column, value);
    return false;
}

void LogSkippedRows(const std::string& path, int count, const std::string& firstKey) {
    Log::Warning("profile: " + path + ": skipped " + std::to_string(count) +
                 " entries whose value cannot be read (first: key " + LoggableText(firstKey) +
                 "); they read as absent");
}

int LoadEntries(sqlite3* connection, const std::string& path, PreferenceMap& entries) {
    sqlite3_stmt* select = nullptr;
    int code = sqlite3_prepare_v2(connection, kSelectAll, -1, &select, nullptr);
    if (code != SQLITE_OK) return code;
    int skipped = 0;
    std::string firstSkipped;
    while ((code = sqlite3_step(select)) == SQLITE_ROW) {
        std::string key(ColumnText(select, 0));
        PreferenceValue value;
        if (DecodeValue(ColumnText(select, 1), select, 2, value)) {
            entries.insert_or_assign(std::move(key), std::move(value));
        } else if (skipped++ == 0) {
            firstSkipped = std::move(key);
        }
    }
    sqlite3_finalize(select);
    if (skipped > 0) LogSkippedRows(path, skipped, firstSkipped);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

// quick_check reads every page, so damage shows now and not in the middle of a level.
int QuickCheck(sqlite3* connection, std::string& verdict) {
    sqlite3_stmt* check = nullptr;
    int code = sqlite3_prepare_v2(connection, "PRAGMA quick_check", -1, &check, nullptr);
    if (code != SQLITE_OK) return code;
    code = sqlite3_step(check);
    if (code == SQLITE_ROW) verdict = std::string(ColumnText(check, 0));
    sqlite3_finalize(check);
    return code == SQLITE_ROW || code == SQLITE_DONE ? SQLITE_OK : code;
}

bool IsReadOnly(sqlite3* connection) { return sqlite3_db_readonly(connection, "main") == 1; }

sqlite3* CloseAfter(sqlite3* connection) {
    sqlite3_close_v2(connection);
    return nullptr;
}

// SQLite's verdict may hold one problem per line; the log gets one line, shortened.
std::string OneLine(const std::string& verdict) {
    std::string line;
    for (const char c : verdict) {
        if (c == '\n') {
            line += "; ";
        } else if (c != '\r') {
            line += c;
        }
    }
    return LoggableText(line, 200);
}

int IntPragma(sqlite3* connection, const char* sql, long long& value) {
    sqlite3_stmt* query = nullptr;
    int code = sqlite3_prepare_v2(connection, sql, -1, &query, nullptr);
    if (code == SQLITE_OK && (code = sqlite3_step(query)) == SQLITE_ROW) {
        value = sqlite3_column_int64(query, 0);
        code = SQLITE_OK;
    }
    sqlite3_finalize(query);
    return code;
}

// Commits the header's user version unchanged: the values stay as they were, and a file that
// cannot take a commit (its log a fifo, say) says so now rather than at the first win.
int ProbeWrite(sqlite3* connection) {
    long long version = 0;
    int code = IntPragma(connection, "PRAGMA user_version", version);
    if (code == SQLITE_OK) {
        const std::string rewrite = "BEGIN IMMEDIATE; PRAGMA user_version = " + std::to_string(version) + "; COMMIT";
        code = sqlite3_exec(connection, rewrite.c_str(), nullptr, nullptr, nullptr);
    }
    if (sqlite3_get_autocommit(connection) == 0) sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
    return code;
}

// A URI, so that a read-only open can say "mode=ro" or "immutable=1" whatever the path holds.
std::string FileUri(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xF];
        }
    }
    return uri;
}

int OpenConnection(const std::string& path, Access access, sqlite3** connection) {
    if (access == Access::ReadWrite) {
        return sqlite3_open_v2(path.c_str(), connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    }
    const std::string uri = FileUri(path) + (access == Access::ReadOnly ? "?mode=ro" : "?immutable=1");
    return sqlite3_open_v2(uri.c_str(), connection, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
}

// A table of an earlier version is rebuilt as today's; one that cannot be (another program
// holds the file) is used as it is, and rebuilt on a later start.
int PrepareTable(sqlite3* connection, PrefsTableShape shape, const std::string& path) {
    if (shape == PrefsTableShape::Missing) return CreatePrefsTable(connection);
    if (shape == PrefsTableShape::BeforeStrict && MigratePrefsTable(connection) != SQLITE_OK) {
        Log::Warning("profile: " + path + ": cannot bring the table up to date (" + sqlite3_errmsg(connection) +
                     "); it is used as it is");
    }
    return SQLITE_OK;
}

// A trigger, view, index or table beside the profile's own is dropped (one line says so), so
// that nothing but the game's statements runs when the game saves.
bool RemoveForeignSchemaObjects(sqlite3* connection, const std::string& path) {
    const int dropped = DropForeignSchemaObjects(connection);
    if (dropped > 0) {
        Log::Warning("profile: " + path + ": removed " + std::to_string(dropped) +
                     " schema objects that are not the profile's (triggers, views, indexes or tables)");
    }
    return dropped >= 0;
}

// Everything that can find the file bad only reads it, so a refused file is set aside as it was.
OpenAttempt TryOpen(const std::string& path, Access access, PreferenceMap& entries) {
    const bool writable = access == Access::ReadWrite;
    sqlite3* connection = nullptr;
    int code = OpenConnection(path, access, &connection);
    if (code != SQLITE_OK) return FailWithMessage(connection, path, code);
    // SQLite falls back to reading a file it may not write; the game asks for that itself.
    if (writable && IsReadOnly(connection)) return Fail(connection, path, SQLITE_READONLY, "the file is read-only");
    sqlite3_busy_timeout(connection, kBusyTimeoutMs);

    std::string verdict;
    code = QuickCheck(connection, verdict);
    if (code != SQLITE_OK) return FailWithMessage(connection, path, code);
    if (verdict != "ok") return Fail(connection, path, SQLITE_CORRUPT, "failed its integrity check: " + OneLine(verdict));

    const PrefsTableShape shape = ReadPrefsTableShape(connection);
    // A view, or a table of other columns, is someone else's file, not a profile.
    if (shape == PrefsTableShape::Foreign) {
        return Fail(connection, path, SQLITE_NOTADB, "its prefs table is not a profile's table");
    }
    // SQLite opens some files it cannot write as if it could (a newer file format's version
    // byte, a shared-memory index it cannot create): only a write tells.
    // Another game holding the lock a moment too long is no reason to play without saving.
    if (writable && (code = ProbeWrite(connection)) != SQLITE_OK && (code & 0xFF) != SQLITE_BUSY) {
        return {OpenStatus::Denied, CloseAfter(connection), "writing it fails: " + std::string(sqlite3_errstr(code))};
    }
    if (writable && !RemoveForeignSchemaObjects(connection, path)) {
        return Fail(connection, path, SQLITE_NOTADB,
                    std::string("it holds schema objects that cannot be removed: ") + sqlite3_errmsg(connection));
    }
    if (writable && (code = PrepareTable(connection, shape, path)) != SQLITE_OK) {
        return FailWithMessage(connection, path, code);
    }
    entries.clear();
    if (shape != PrefsTableShape::Missing && (code = LoadEntries(connection, path, entries)) != SQLITE_OK) {
        return FailWithMessage(connection, path, code);
    }

    // WAL keeps a half-written transaction out of the file when the process dies; NORMAL
    // syncing is still atomic and durable against a killed process, and keeps writes cheap.
    if (writable) {
        code = sqlite3_exec(connection, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL", nullptr, nullptr,
                            nullptr);
        if (code != SQLITE_OK) return FailWithMessage(connection, path, code);
    }
    return {OpenStatus::Ready, connection, {}, !writable};
}

OpenAttempt TryOpenForReading(const std::string& path, PreferenceMap& entries) {
    OpenAttempt attempt = TryOpen(path, Access::ReadOnly, entries);
    if (attempt.status == OpenStatus::Denied) attempt = TryOpen(path, Access::Immutable, entries);
    return attempt;
}

bool EnsureDirectory(const std::string& path, std::string& error) {
    const fs::path directory = fs::path(path).parent_path();
    if (directory.empty()) return true;
    std::error_code failure;
    fs::create_directories(directory, failure);
    if (failure) error = "cannot create " + directory.string() + ": " + failure.message();
    return !failure;
}

void LogKeptInMemory(const std::string& path, const std::string& reason) {
    Log::Error("profile: cannot use " + path + " (" + reason + "); progress is kept in memory for this run");
}

std::string_view KindOf(const PreferenceValue& value) {
    static constexpr std::string_view kKinds[] = {"int", "float", "string"};
    return kKinds[value.index()];
}

// SQLite reads a null pointer as SQL NULL, so an empty text must still point somewhere.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                             SQLITE_STATIC);
}

int BindValue(sqlite3_stmt* statement, int index, const PreferenceValue& value) {
    if (const int* number = std::get_if<int>(&value)) return sqlite3_bind_int(statement, index, *number);
    if (const float* real = std::get_if<float>(&value)) return sqlite3_bind_double(statement, index, *real);
    return BindText(statement, index, std::get<std::string>(value));
}

}  // namespace

// SQLite reports a full disk met while writing its log as "disk I/O error"; the system's
// error says what it was.
std::string DescribeWriteFailure(int code, int systemError, const std::string& message) {
    if ((code & 0xFF) == SQLITE_FULL || systemError == ENOSPC) return "disk full";
    return message;
}

std::unique_ptr<PreferenceDatabase> PreferenceDatabase::Open(const std::string& path, PreferenceMap& entries) {
    std::string error;
    if (!EnsureDirectory(path, error)) {
        LogKeptInMemory(path, error);
        return nullptr;
    }
    OpenAttempt attempt = TryOpen(path, Access::ReadWrite, entries);
    // A permission problem is never damage: the file stays where it is, untouched.
    const std::string deniedReason = attempt.status == OpenStatus::Denied ? attempt.reason : std::string();
    if (attempt.status == OpenStatus::Denied) attempt = TryOpenForReading(path, entries);
    if (attempt.status == OpenStatus::Damaged) {
        const std::optional<std::string> aside = MoveAsideDamagedFile(path, error);
        if (!aside) {
            LogKeptInMemory(path, attempt.reason + ", and it cannot be moved aside: " + error);
            entries.clear();
            return nullptr;
        }
        Log::Error("profile: " + path + " is damaged (" + attempt.reason + "); moved aside as " + *aside +
                   ", starting a fresh profile");
        entries.clear();
        attempt = TryOpen(path, Access::ReadWrite, entries);
    }
    if (attempt.status == OpenStatus::Ready && attempt.readOnly) {
        sqlite3_close_v2(attempt.connection);
        Log::Error("profile: " + path + " cannot be written (" + deniedReason +
                   "); it was read, and the progress of this run will not be saved");
        return nullptr;
    }
    if (attempt.status != OpenStatus::Ready) {
        entries.clear();
        if (attempt.status == OpenStatus::Denied) {
            Log::Error("profile: " + path + " can be neither read nor written (" + attempt.reason +
                       "); a fresh profile is played from memory and its progress will not be saved");
        } else {
            LogKeptInMemory(path, attempt.reason);
        }
        return nullptr;
    }
    std::unique_ptr<PreferenceDatabase> database(new PreferenceDatabase(path, attempt.connection));
    if (!database->PrepareStatements()) {
        LogKeptInMemory(path, sqlite3_errmsg(attempt.connection));
        return nullptr;
    }
    return database;
}

PreferenceDatabase::PreferenceDatabase(std::string path, sqlite3* connection)
    : path_(std::move(path)), connection_(connection) {}

PreferenceDatabase::~PreferenceDatabase() {
    for (sqlite3_stmt* statement : {begin_, commit_, rollback_, erase_, dataVersion_}) sqlite3_finalize(statement);
    for (sqlite3_stmt* statement : upserts_) sqlite3_finalize(statement);
    // A clean exit folds the log into the file and empties it, so the file alone holds every
    // commit: a copy of it is a whole backup. Another game still running keeps the log open;
    // the checkpoint then copies what it can and the last process to close finishes it.
    sqlite3_wal_checkpoint_v2(connection_, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_close_v2(connection_);
}

namespace {

std::string UpsertSql(std::size_t rows) {
    std::string sql = "INSERT INTO prefs (key, kind, value) VALUES (?, ?, ?)";
    for (std::size_t row = 1; row < rows; ++row) sql += ", (?, ?, ?)";
    return sql + kUpsertConflict;
}

bool Prepare(sqlite3* connection, const std::string& sql, sqlite3_stmt** statement) {
    return sqlite3_prepare_v3(connection, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) == SQLITE_OK;
}

}  // namespace

bool PreferenceDatabase::PrepareStatements() {
    bool prepared = Prepare(connection_, "BEGIN IMMEDIATE", &begin_) && Prepare(connection_, "COMMIT", &commit_) &&
                    Prepare(connection_, "ROLLBACK", &rollback_) && Prepare(connection_, kErase, &erase_) &&
                    Prepare(connection_, "PRAGMA data_version", &dataVersion_);
    for (std::size_t rows = 1; prepared && rows <= kMaxRowsPerUpsert; ++rows) {
        prepared = Prepare(connection_, UpsertSql(rows), &upserts_[rows - 1]);
    }
    if (!prepared) return false;
    // What was loaded at open is the state that later commits of others are compared with.
    ChangedElsewhere();
    return true;
}

DatabaseWriteResult PreferenceDatabase::Failure(int code) {
    DatabaseWriteResult result{code, DescribeWriteFailure(code, sqlite3_system_errno(connection_), sqlite3_errmsg(connection_))};
    if (sqlite3_get_autocommit(connection_) == 0) {
        sqlite3_step(rollback_);
        sqlite3_reset(rollback_);
    }
    return result;
}

namespace {

// Steps a statement that returns no rows and leaves it ready for its next use.
int Run(sqlite3_stmt* statement) {
    const int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

}  // namespace

int PreferenceDatabase::Upsert(std::span<const PreferenceChange> rows) {
    sqlite3_stmt* statement = upserts_[rows.size() - 1];
    int parameter = 1;
    for (const PreferenceChange& row : rows) {
        BindText(statement, parameter++, row.key);
        BindText(statement, parameter++, KindOf(*row.value));
        BindValue(statement, parameter++, *row.value);
    }
    return Run(statement);
}

int PreferenceDatabase::Apply(const PreferenceChange& change) {
    if (change.value != nullptr) return Upsert({&change, 1});
    BindText(erase_, 1, change.key);
    return Run(erase_);
}

namespace {

// How many of the first changes (at most one statement's worth) are upserts.
std::size_t UpsertRun(std::span<const PreferenceChange> changes, std::size_t limit) {
    std::size_t rows = 0;
    while (rows < changes.size() && rows < limit && changes[rows].value) ++rows;
    return rows;
}

bool OnlyUpserts(std::span<const PreferenceChange> changes) {
    return std::all_of(changes.begin(), changes.end(), [](const PreferenceChange& change) { return change.value; });
}

}  // namespace

int PreferenceDatabase::BeginTransaction() {
    if (sqlite3_get_autocommit(connection_) == 0) return SQLITE_OK;
    return Run(begin_);
}

void PreferenceDatabase::EndTransaction() {
    if (sqlite3_get_autocommit(connection_) == 0) Run(rollback_);
}

bool PreferenceDatabase::ChangedElsewhere() {
    long long version = lastDataVersion_;
    if (sqlite3_step(dataVersion_) == SQLITE_ROW) version = sqlite3_column_int64(dataVersion_, 0);
    sqlite3_reset(dataVersion_);
    const bool changed = version != lastDataVersion_;
    lastDataVersion_ = version;
    return changed;
}

int PreferenceDatabase::Load(PreferenceMap& entries) { return LoadEntries(connection_, path_, entries); }

DatabaseWriteResult PreferenceDatabase::Write(std::span<const PreferenceChange> changes) {
    const bool inTransaction = sqlite3_get_autocommit(connection_) == 0;
    if (changes.empty()) {
        EndTransaction();
        return {};
    }
    // One statement is a transaction of its own.
    if (!inTransaction && changes.size() <= kMaxRowsPerUpsert && OnlyUpserts(changes)) {
        const int code = Upsert(changes);
        return code == SQLITE_OK ? DatabaseWriteResult{} : Failure(code);
    }
    int code = inTransaction ? SQLITE_OK : Run(begin_);
    for (std::size_t i = 0; code == SQLITE_OK && i < changes.size();) {
        const std::size_t rows = UpsertRun(changes.subspan(i), kMaxRowsPerUpsert);
        code = rows > 0 ? Upsert(changes.subspan(i, rows)) : Apply(changes[i]);
        i += rows > 0 ? rows : 1;
    }
    if (code == SQLITE_OK) code = Run(commit_);
    return code == SQLITE_OK ? DatabaseWriteResult{} : Failure(code);
}

}  // namespace hm
