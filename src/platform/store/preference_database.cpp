#include "platform/store/preference_database.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>

#include "platform/core/log.hpp"
#include "platform/store/damaged_file.hpp"

namespace hm {
namespace {

namespace fs = std::filesystem;

// How long a write waits for another process (a player's sqlite3 session) to let go of the
// file. Short: the game's frame must not stall; a failed write is kept in memory and retried.
constexpr int kBusyTimeoutMs = 100;

// The kind check is spelled with OR: SQLite builds a temporary index for an IN list on every
// row it checks, which tripled the cost of a write.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind = 'int' OR kind = 'float' OR kind = 'string'),"
    " value ANY NOT NULL"
    ") WITHOUT ROWID";

constexpr const char* kSelectAll = "SELECT key, kind, value FROM prefs";
constexpr const char* kUpsertConflict = " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kErase = "DELETE FROM prefs WHERE key = ?1";

enum class OpenStatus { Ready, Damaged, Unusable };

struct OpenAttempt {
    OpenStatus status = OpenStatus::Unusable;
    sqlite3* connection = nullptr;
    std::string reason;
};

bool IsUnreadableFile(const std::string& path) {
    std::error_code ignored;
    if (!fs::is_regular_file(path, ignored)) return false;
    std::ifstream probe(path, std::ios::binary);
    return !probe.good();
}

// Damage is what a fresh file cures; anything else (no directory, no memory) would only
// damage the next file too.
OpenStatus ClassifyFailure(int code, const std::string& path) {
    const int primary = code & 0xFF;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) return OpenStatus::Damaged;
    if ((primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR) && IsUnreadableFile(path)) {
        return OpenStatus::Damaged;
    }
    return OpenStatus::Unusable;
}

OpenAttempt Fail(sqlite3* connection, const std::string& path, int code, std::string reason) {
    sqlite3_close_v2(connection);
    return {ClassifyFailure(code, path), nullptr, std::move(reason)};
}

OpenAttempt FailWithMessage(sqlite3* connection, const std::string& path, int code) {
    return Fail(connection, path, code, sqlite3_errmsg(connection));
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

bool DecodeString(sqlite3_stmt* row, int column, PreferenceValue& value) {
    if (sqlite3_column_type(row, column) != SQLITE_TEXT) return false;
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
                 " entries whose value cannot be read (first: key '" + firstKey + "'); they read as absent");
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

bool HasPrefsTable(sqlite3* connection) {
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(connection, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", -1, &query,
                       nullptr);
    const bool found = sqlite3_step(query) == SQLITE_ROW;
    sqlite3_finalize(query);
    return found;
}

// Everything that can find the file bad only reads it, so a refused file is set aside as it was.
OpenAttempt TryOpen(const std::string& path, PreferenceMap& entries) {
    sqlite3* connection = nullptr;
    int code = sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) return FailWithMessage(connection, path, code);
    sqlite3_busy_timeout(connection, kBusyTimeoutMs);

    std::string verdict;
    code = QuickCheck(connection, verdict);
    if (code != SQLITE_OK) return FailWithMessage(connection, path, code);
    if (verdict != "ok") return Fail(connection, path, SQLITE_CORRUPT, "failed its integrity check: " + verdict);

    entries.clear();
    if (HasPrefsTable(connection)) {
        code = LoadEntries(connection, path, entries);
        // A table of that name with other columns is someone else's file, not a profile.
        if ((code & 0xFF) == SQLITE_ERROR) return Fail(connection, path, SQLITE_NOTADB, sqlite3_errmsg(connection));
        if (code != SQLITE_OK) return FailWithMessage(connection, path, code);
    } else {
        code = sqlite3_exec(connection, kCreateTable, nullptr, nullptr, nullptr);
        if (code != SQLITE_OK && !IsReadOnly(connection)) return FailWithMessage(connection, path, code);
    }

    // WAL keeps a half-written transaction out of the file when the process dies; NORMAL
    // syncing is still atomic and durable against a killed process, and keeps writes cheap.
    // A read-only file keeps its journal; its writes fail and are reported as they happen.
    code = sqlite3_exec(connection, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL", nullptr, nullptr,
                        nullptr);
    if (code != SQLITE_OK && !IsReadOnly(connection)) return FailWithMessage(connection, path, code);
    return {OpenStatus::Ready, connection, {}};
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

std::unique_ptr<PreferenceDatabase> PreferenceDatabase::Open(const std::string& path, PreferenceMap& entries) {
    std::string error;
    if (!EnsureDirectory(path, error)) {
        LogKeptInMemory(path, error);
        return nullptr;
    }
    OpenAttempt attempt = TryOpen(path, entries);
    if (attempt.status == OpenStatus::Damaged) {
        const std::optional<std::string> aside = MoveAsideDamagedFile(path, error);
        if (!aside) {
            LogKeptInMemory(path, attempt.reason + ", and it cannot be moved aside: " + error);
            return nullptr;
        }
        Log::Error("profile: " + path + " is damaged (" + attempt.reason + "); moved aside as " + *aside +
                   ", starting a fresh profile");
        entries.clear();
        attempt = TryOpen(path, entries);
    }
    if (attempt.status != OpenStatus::Ready) {
        LogKeptInMemory(path, attempt.reason);
        entries.clear();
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
    for (sqlite3_stmt* statement : {begin_, commit_, rollback_, erase_}) sqlite3_finalize(statement);
    for (sqlite3_stmt* statement : upserts_) sqlite3_finalize(statement);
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
                    Prepare(connection_, "ROLLBACK", &rollback_) && Prepare(connection_, kErase, &erase_);
    for (std::size_t rows = 1; prepared && rows <= kMaxRowsPerUpsert; ++rows) {
        prepared = Prepare(connection_, UpsertSql(rows), &upserts_[rows - 1]);
    }
    return prepared;
}

DatabaseWriteResult PreferenceDatabase::Failure(int code) {
    DatabaseWriteResult result{code, sqlite3_errmsg(connection_)};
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

bool OnlyUpserts(std::span<const PreferenceChange> changes) {
    return std::all_of(changes.begin(), changes.end(), [](const PreferenceChange& change) { return change.value; });
}

}  // namespace

DatabaseWriteResult PreferenceDatabase::Write(std::span<const PreferenceChange> changes) {
    if (changes.empty()) return {};
    // One statement is a transaction of its own.
    if (changes.size() <= kMaxRowsPerUpsert && OnlyUpserts(changes)) {
        const int code = Upsert(changes);
        return code == SQLITE_OK ? DatabaseWriteResult{} : Failure(code);
    }
    int code = Run(begin_);
    for (std::size_t i = 0; code == SQLITE_OK && i < changes.size(); ++i) code = Apply(changes[i]);
    if (code == SQLITE_OK) code = Run(commit_);
    return code == SQLITE_OK ? DatabaseWriteResult{} : Failure(code);
}

}  // namespace hm
