/*
 * Moves a damaged file and its companions to a free name beside it. The name is chosen first, then
 * the main file is renamed, and only when that works are the companions touched, so a failure
 * leaves the set together.
 */
#include "platform/store/damaged_file.hpp"

#include <chrono>
#include <ctime>
#include <filesystem>

namespace hm {
namespace {

namespace fs = std::filesystem;

std::string LocalTimestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    // Fills the caller's own struct, where localtime would use one shared by the whole process.
    localtime_r(&now, &local);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::string FreeAsideName(const std::string& path) {
    const std::string base = path + ".corrupt-" + LocalTimestamp();
    std::string candidate = base;
    std::error_code ignored;
    // A taken name is tried again with "-2", then "-3". If the existence check itself fails it
    // gives false, which ends the loop.
    for (int copy = 2; fs::exists(candidate, ignored); ++copy) candidate = base + "-" + std::to_string(copy);
    return candidate;
}

// A companion left beside a new, unrelated file could be replayed into it, so it goes too.
void MoveCompanion(const std::string& path, const std::string& aside, const char* suffix) {
    std::error_code ignored;
    // The suffix goes after the whole new name, so the companions still match the moved file by
    // SQLite's naming.
    if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, aside + suffix, ignored);
}

}  // namespace

std::optional<std::string> MoveAsideDamagedFile(const std::string& path, std::string& error) {
    const std::string aside = FreeAsideName(path);
    std::error_code failure;
    fs::rename(path, aside, failure);
    if (failure) {
        error = failure.message();
        return std::nullopt;
    }
    // Errors from here on are ignored: the main file has already moved, and its new name is still
    // returned.
    MoveCompanion(path, aside, "-wal");
    MoveCompanion(path, aside, "-journal");
    std::error_code ignored;
    fs::remove(path + "-shm", ignored);
    return aside;
}

}  // namespace hm
