/*
 * Classifies the schema found on an open SQLite connection and changes it towards a single
 * strictly typed `prefs` table. The shape reader looks only at SQLite's own catalogue, and its
 * answer tells a caller whether to create the table or migrate it. Creation and migration share
 * one CREATE statement, so both end in the shape the reader calls current. Migration and the
 * removal of other objects each run as one SQL batch with its own BEGIN, so neither can start
 * inside an open transaction. Nothing is remembered between calls: all state lives in the
 * connection.
 */
#include "platform/store/prefs_table.hpp"

#include <sqlite3.h>

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hm {
namespace {

// The kind check is spelled with OR: SQLite builds a temporary index for an IN list on every
// row it checks, which tripled the cost of a write.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind = 'int' OR kind = 'float' OR kind = 'string'),"
    " value ANY NOT NULL"
    ") STRICT, WITHOUT ROWID";

constexpr const char* kCopyFromOldTable =
    "INSERT OR REPLACE INTO prefs (key, kind, value)"
    " SELECT CAST(key AS TEXT), kind,"
    "  CASE WHEN kind = 'string' AND typeof(value) IN ('integer', 'real') THEN CAST(value AS TEXT)"
    "       WHEN kind = 'float' AND typeof(value) = 'integer' THEN CAST(value AS REAL)"
    "       ELSE value END"
    " FROM prefs_before_strict"
    " WHERE key IS NOT NULL AND value IS NOT NULL AND kind IN ('int', 'float', 'string')";

struct Column {
    std::string name;
    std::string type;
    // Position within the primary key counted from 1, or 0 for a column outside it.
    int primaryKey = 0;
};

// Folds ASCII letters only, whatever the locale, as SQLite's built-in lower() does.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower;
}

std::string TextAt(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    // The length is asked for after the text, so it counts the bytes of the converted UTF-8, and a
    // NUL inside a name doesn't cut it short.
    return text == nullptr ? std::string() : std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, column)));
}

// The first column of the first row, or "" when the query gives none.
std::string QueryText(sqlite3* connection, const char* sql) {
    sqlite3_stmt* query = nullptr;
    std::string result;
    if (sqlite3_prepare_v2(connection, sql, -1, &query, nullptr) == SQLITE_OK && sqlite3_step(query) == SQLITE_ROW) {
        result = TextAt(query, 0);
    }
    sqlite3_finalize(query);
    return result;
}

// Up to four columns: a fourth is enough to know the table is not the profile's.
int ReadColumns(sqlite3* connection, std::array<Column, 4>& columns) {
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(connection, "SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid", -1,
                           &query, nullptr) != SQLITE_OK) {
        // A failed prepare leaves the statement null, which finalize accepts. The -1 matches no
        // column count, so the caller ends at Foreign.
        sqlite3_finalize(query);
        return -1;
    }
    int count = 0;
    while (count < static_cast<int>(columns.size()) && sqlite3_step(query) == SQLITE_ROW) {
        columns[count++] = {Lower(TextAt(query, 0)), Lower(TextAt(query, 1)), sqlite3_column_int(query, 2)};
    }
    sqlite3_finalize(query);
    return count;
}

// The result points into the caller's array and is valid only as long as that array.
const Column* Named(const std::array<Column, 4>& columns, int count, std::string_view name) {
    for (int i = 0; i < count; ++i) {
        if (columns[i].name == name) return &columns[i];
    }
    return nullptr;
}

// Triggers first, then views, indexes and tables, so that nothing dropped later still
// names something dropped before it.
constexpr const char* kForeignObjects =
    "SELECT type, name FROM sqlite_schema"
    " WHERE lower(name) <> 'prefs' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"
    " ORDER BY CASE type WHEN 'trigger' THEN 0 WHEN 'view' THEN 1 WHEN 'index' THEN 2 ELSE 3 END";

// Doubling inner quotes keeps a name from ending its identifier early: a"b becomes "a""b".
std::string QuotedName(std::string_view name) {
    std::string quoted = "\"";
    for (const char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// Gathers the whole list and finalizes the query before returning, because a SELECT still open on
// the schema would make the later drops fail as locked.
std::vector<std::pair<std::string, std::string>> ForeignObjects(sqlite3* connection, int& code) {
    std::vector<std::pair<std::string, std::string>> objects;
    sqlite3_stmt* query = nullptr;
    code = sqlite3_prepare_v2(connection, kForeignObjects, -1, &query, nullptr);
    while (code == SQLITE_OK && sqlite3_step(query) == SQLITE_ROW) objects.emplace_back(TextAt(query, 0), TextAt(query, 1));
    sqlite3_finalize(query);
    return objects;
}

}  // namespace

int DropForeignSchemaObjects(sqlite3* connection) {
    int code = SQLITE_OK;
    const auto objects = ForeignObjects(connection, code);
    if (code != SQLITE_OK) return -1;
    if (objects.empty()) return 0;
    std::string steps = "BEGIN IMMEDIATE;";
    for (const auto& [type, name] : objects) {
        // Only four fixed words can reach the SQL here, whatever the type column holds.
        const std::string kind = type == "trigger" || type == "view" || type == "index" ? type : "table";
        // The list was read before the write lock was taken; IF EXISTS lets the batch pass over an
        // object another process has dropped since.
        steps += "DROP " + kind + " IF EXISTS " + QuotedName(name) + ";";
    }
    steps += "COMMIT";
    if (sqlite3_exec(connection, steps.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        // Autocommit is off only while the transaction is still open. A BEGIN that failed, or an
        // error SQLite rolled back itself, leaves nothing to undo.
        if (sqlite3_get_autocommit(connection) == 0) sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
        return -1;
    }
    return static_cast<int>(objects.size());
}

PrefsTableShape ReadPrefsTableShape(sqlite3* connection) {
    const std::string type = QueryText(connection, "SELECT type FROM sqlite_schema WHERE lower(name) = 'prefs'");
    if (type.empty()) return PrefsTableShape::Missing;
    if (type != "table") return PrefsTableShape::Foreign;

    std::array<Column, 4> columns;
    const int count = ReadColumns(connection, columns);
    const Column* key = Named(columns, count, "key");
    const Column* kind = Named(columns, count, "kind");
    const Column* value = Named(columns, count, "value");
    // Writes update a value by its key, so the key alone must be the primary key.
    if (count != 3 || key == nullptr || kind == nullptr || value == nullptr || key->primaryKey != 1 ||
        kind->primaryKey != 0 || value->primaryKey != 0) {
        return PrefsTableShape::Foreign;
    }
    const bool strict =
        QueryText(connection, "SELECT strict FROM pragma_table_list WHERE schema = 'main' AND lower(name) = 'prefs'") == "1";
    // STRICT alone isn't enough: a strict table whose value column is INTEGER still counts as
    // BeforeStrict and gets rebuilt.
    const bool typed = key->type == "text" && kind->type == "text" && value->type == "any";
    return strict && typed ? PrefsTableShape::Current : PrefsTableShape::BeforeStrict;
}

// Without IF NOT EXISTS, an existing `prefs` gives an error code instead of passing for a new
// table.
int CreatePrefsTable(sqlite3* connection) { return sqlite3_exec(connection, kCreateTable, nullptr, nullptr, nullptr); }

// Renaming first frees the name for the new table while the old rows stay readable for the copy.
// Execution stops at the first failing statement, so COMMIT is reached only after every step has
// worked.
int MigratePrefsTable(sqlite3* connection) {
    const std::string steps = std::string("BEGIN IMMEDIATE;"
                                          "ALTER TABLE prefs RENAME TO prefs_before_strict;") +
                              kCreateTable + ";" + kCopyFromOldTable +
                              ";"
                              "DROP TABLE prefs_before_strict;"
                              "COMMIT";
    const int code = sqlite3_exec(connection, steps.c_str(), nullptr, nullptr, nullptr);
    // The code was saved beforehand, so the caller gets the original error and not the rollback's
    // result.
    if (code != SQLITE_OK && sqlite3_get_autocommit(connection) == 0) {
        sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return code;
}

}  // namespace hm
