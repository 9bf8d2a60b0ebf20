// Helpers for tests that keep a profile on disk: a private temporary directory per test, and
// raw SQL on the profile file, as a player with the sqlite3 tool would edit it.
#pragma once

#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace hm::testing {

class TemporaryDirectory {
public:
    TemporaryDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "harrowmark-store-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TemporaryDirectory() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Runs SQL on the file through a connection of its own; the SQLite result code.
inline int ExecuteSql(const std::string& path, const std::string& sql) {
    sqlite3* connection = nullptr;
    int code = sqlite3_open(path.c_str(), &connection);
    if (code == SQLITE_OK) code = sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(connection);
    return code;
}

// The first column of the first row of a query, as text ("" when there is no row).
inline std::string QueryText(const std::string& path, const std::string& sql) {
    sqlite3* connection = nullptr;
    std::string result;
    if (sqlite3_open(path.c_str(), &connection) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(connection, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            if (text != nullptr) result = reinterpret_cast<const char*>(text);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(connection);
    return result;
}

}  // namespace hm::testing
