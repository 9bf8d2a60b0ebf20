/*
 * Gives animator tests real asset files to load: text is written under a fresh name in a folder of
 * this process, and the asset database finds it by that name. The names are relative, so a
 * TempAssetRoot has to be alive whenever one of them is loaded.
 */
#include "anim_test_support.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/assets/asset_database.hpp"
#include "platform/assets/method_registry.hpp"

HM_REGISTER_METHOD(hm::test::AnimEventProbe, OnShootEnd)
HM_REGISTER_METHOD(hm::test::AnimEventProbe, Mark)
HM_REGISTER_METHOD(hm::test::AnimEventProbe, Begin)

namespace hm::test {

namespace {

// Tests run in parallel processes; the process id keeps their folders apart.
const std::filesystem::path& TempAssetFolder() {
    // The static initializer runs once, so the folder is created on first use and stays the same
    // for the whole process.
    static const std::filesystem::path folder = [] {
        std::filesystem::path f = std::filesystem::path(::testing::TempDir()) / ("hm_anim_assets_" + std::to_string(getpid()));
        std::filesystem::create_directories(f);
        return f;
    }();
    return folder;
}

}  // namespace

// The old root is saved in the initializer, before the body replaces it. Nested instances must end
// in reverse order to restore the right one.
TempAssetRoot::TempAssetRoot() : previous_(AssetDatabase::Root()) { AssetDatabase::SetRoot(TempAssetFolder().string()); }
TempAssetRoot::~TempAssetRoot() { AssetDatabase::SetRoot(previous_); }

std::string WriteTempFile(const std::string& stem, const std::string& text) {
    // The counter keeps two files with the same stem apart, as in hm_anim_1_controller.json and
    // hm_anim_2_controller.json.
    static int counter = 0;
    std::string name = "hm_anim_" + std::to_string(++counter) + "_" + stem + ".json";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // name is returned.
    std::ofstream(TempAssetFolder() / name) << text;
    return name;
}

const std::string& TestClipSetPath() {
    static const std::string path = WriteTempFile("clips", R"({
      "asset": "AnimationClipSet",
      "clips": [
        {"name": "left", "bones": [
          {"bone": "Arm", "positions": [{"time": 0, "position": [-1, 0, 0]}]},
          {"bone": "Head", "rotations": [{"time": 0, "rotation": [0, 30, 0]}]}]},
        {"name": "right", "bones": [{"bone": "Arm", "positions": [{"time": 0, "position": [1, 0, 0]}]}]},
        {"name": "up", "bones": [{"bone": "Arm", "positions": [{"time": 0, "position": [0, 1, 0]}]}]},
        {"name": "turn", "bones": [{"bone": "Arm", "rotations": [{"time": 0, "rotation": [0, 0, 0]}, {"time": 1, "rotation": [0, 90, 0]}]}]}
      ]})");
    return path;
}

AnimatorController* LoadTestController(std::string text) {
    const std::string marker = "@CLIPS";
    // Only the first marker is replaced.
    if (auto at = text.find(marker); at != std::string::npos) text.replace(at, marker.size(), "@" + TestClipSetPath());
    return AssetDatabase::Load<AnimatorController>(WriteTempFile("controller", text));
}

int AnimEventProbe::Count(const std::string& method) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), method));
}

}  // namespace hm::test
