/*
 * Lists the folders that may hold the game's assets and picks the first with a scene index; the
 * running binary's folder comes from Linux's /proc.
 */
#include "platform/app/asset_folder.hpp"

#include <filesystem>
#include <system_error>

namespace hm {
namespace {

namespace fs = std::filesystem;

bool HoldsSceneIndex(const std::string& folder) {
    std::error_code ignored;
    // An empty folder would turn into a path relative to the working directory. The error code
    // makes an unreadable path count as no match instead of throwing.
    return !folder.empty() && fs::is_regular_file(fs::path(folder) / "scenes" / "index.json", ignored);
}

}  // namespace

std::vector<std::string> AssetFolderCandidates(const std::string& binaryDir) {
    std::vector<std::string> candidates;
    if (!binaryDir.empty()) {
        const fs::path bin(binaryDir);
        candidates.push_back((bin / "assets").string());
        // For /opt/game/bin this gives /opt/game/share/harrowmark.
        candidates.push_back((bin.parent_path() / "share" / "harrowmark").lexically_normal().string());
    }
    candidates.push_back(HARROWMARK_INSTALLED_ASSET_DIR);
    candidates.push_back(HARROWMARK_ASSET_DIR);
    return candidates;
}

std::string FirstAssetFolder(const std::vector<std::string>& candidates) {
    for (const std::string& folder : candidates)
        if (HoldsSceneIndex(folder)) return folder;
    return {};
}

std::string RunningBinaryFolder() {
    std::error_code error;
    const fs::path binary = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : binary.parent_path().string();
}

}  // namespace hm
