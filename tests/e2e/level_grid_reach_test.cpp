// Every level of the grids is opened by taps and drags alone, at the phone shapes players have:
// a player who may play every level drags the port's grid to its second page and opens Port 25,
// turns the forest's grid with its arrow and opens Forest 50; a player whose next level is 50
// finds it in view when the forest's grid opens. The game binary, headless, by input scripts
// that name the nodes (and drag in reference units).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/store/preference_store.hpp"
#include "profile/player_prefs_contoller.hpp"
#include "profile/player_prefs_keys.hpp"
#include "profile/profile_keys.hpp"
#include "profile/zorvik_player_prefs.hpp"
#include "support/game_binary.hpp"

namespace hm {
namespace {

struct Road {
    const char* what;
    const char* script;   // in tests/e2e/fixtures
    const char* options;  // besides the profile and the script
    int reachedLevel;     // the profile's next level to play
    const char* levelFile;
};

std::string SceneNameOf(const std::string& levelFile) {
    const Json scene = test::ReadJsonFile(std::string(HARROWMARK_TEST_DIR) + "/../assets/scenes/" + levelFile);
    return scene.is_object() ? scene.value("name", "") : "";
}

void WriteProfile(const std::string& path, int reachedLevel) {
    ZorvikPlayerPrefs::SetKeys(LoadProfileKeys(DefaultProfileKeysPath()));
    auto store = PreferenceStore::Open(path);
    ZorvikPlayerPrefs::SetStore(store.get());
    PlayerPrefsContoller::WriteFirstRunDefaultsIfFresh();
    ZorvikPlayerPrefs::SetInt(PlayerPrefsKeys::ThePortMaxLevel, reachedLevel);
    for (int level = 1; level < reachedLevel; ++level)
        ZorvikPlayerPrefs::SetInt(PlayerPrefsContoller::LevelStarsKey(level), 3);
    ZorvikPlayerPrefs::SetStore(nullptr);
}

TEST(LevelGridReach, TheLastLevelOfEachEnvironmentOpensByTapsAndDragsOnEveryShape) {
    const Road roads[] = {
        {"a drag to the port's second page", "menu_drag_to_port_25.json", "--dev", 1, "levels/port_25.json"},
        {"the forest's next-page arrow", "menu_page_to_forest_50.json", "--dev", 1, "levels/forest_50.json"},
        {"the forest opening on the next level's page", "menu_open_forest_50.json", "", 50, "levels/forest_50.json"},
    };
    for (const char* size : {"540x960", "1080x2400", "1536x2048"}) {
        for (const Road& road : roads) {
            const std::string profile =
                testing::TempDir() + "/grid_reach_" + std::to_string(::getpid()) + "_" + size + ".sqlite";
            std::remove(profile.c_str());
            WriteProfile(profile, road.reachedLevel);
            const test::GameRun run = test::RunGameBinary(
                std::string("--headless --scene 0 --frames 170 --size ") + size + " " + road.options + " --profile " +
                profile + " --input " + HARROWMARK_TEST_DIR + "/e2e/fixtures/" + road.script);
            std::remove(profile.c_str());
            ASSERT_EQ(run.exitCode, 0) << run.out;
            EXPECT_EQ(run.summary.value("scene", ""), SceneNameOf(road.levelFile))
                << road.what << " at " << size << ": " << run.out;
            EXPECT_EQ(test::Count(run, "event skipped"), 0) << road.what << " at " << size << ": " << run.out;
        }
    }
}

}  // namespace
}  // namespace hm
