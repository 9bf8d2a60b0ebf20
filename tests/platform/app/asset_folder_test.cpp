// Where a run finds its assets: beside the binary in a build tree, then beside an installed
// binary's prefix, wherever that prefix was moved.
#include "platform/app/asset_folder.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace hm {
namespace {

namespace fs = std::filesystem;

class AssetFolder : public ::testing::Test {
protected:
    void SetUp() override { fs::remove_all(root_); }
    void TearDown() override { fs::remove_all(root_); }

    // A folder holding a scene index, as an asset folder does.
    std::string AssetsAt(const fs::path& folder) {
        fs::create_directories(folder / "scenes");
        std::ofstream(folder / "scenes" / "index.json") << R"({"0": "menu.json"})";
        return folder.string();
    }

    const fs::path root_ = fs::path(::testing::TempDir()) / ("asset_folder_" + std::to_string(getpid()));
};

TEST_F(AssetFolder, ABuildTreesAssetsBesideTheBinaryComeFirst) {
    const std::string beside = AssetsAt(root_ / "build" / "assets");
    AssetsAt(root_ / "share" / "harrowmark");
    EXPECT_EQ(FirstAssetFolder(AssetFolderCandidates((root_ / "build").string())), beside);
}

TEST_F(AssetFolder, AnInstalledBinaryFindsTheAssetsOfItsOwnPrefix) {
    fs::create_directories(root_ / "moved" / "bin");
    const std::string installed = AssetsAt(root_ / "moved" / "share" / "harrowmark");
    EXPECT_EQ(FirstAssetFolder(AssetFolderCandidates((root_ / "moved" / "bin").string())), installed);
}

TEST_F(AssetFolder, AFolderWithoutASceneIndexIsPassedOver) {
    fs::create_directories(root_ / "empty" / "scenes");
    const std::string real = AssetsAt(root_ / "real");
    EXPECT_EQ(FirstAssetFolder({(root_ / "none").string(), (root_ / "empty").string(), real}), real);
    EXPECT_EQ(FirstAssetFolder({(root_ / "none").string()}), "");
}

TEST(RunningBinary, IsTheFolderOfThisTestProgram) {
    const std::string folder = RunningBinaryFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(fs::exists(fs::path(folder) / "harrowmark_tests")) << folder;
}

}  // namespace
}  // namespace hm
