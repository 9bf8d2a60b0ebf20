// The game binary from the menu into the first level and back: a player with 200 gold buys
// Eva in the character browser, opens the port, picks level 1, wins it as Eva, takes the end
// panel's main-menu button, and the menu shows Eva in the middle, the new balance and the
// level's stars. Scripted by node paths, headless, on a profile of its own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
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

using test::DumpedNode;
using test::GameRun;
using test::ReadJsonFile;

GameRun RunGame(const std::string& args) { return test::RunGameBinary("--headless --seed 7 " + args); }

// Opens the profile file with the game's own profile code for the length of a scope.
class ProfileFile {
public:
    explicit ProfileFile(const std::string& path) {
        ZorvikPlayerPrefs::SetKeys(LoadProfileKeys(DefaultProfileKeysPath()));
        store_ = PreferenceStore::Open(path);
        ZorvikPlayerPrefs::SetStore(store_.get());
    }
    ~ProfileFile() { ZorvikPlayerPrefs::SetStore(nullptr); }
    ProfileFile(const ProfileFile&) = delete;
    ProfileFile& operator=(const ProfileFile&) = delete;

private:
    std::unique_ptr<PreferenceStore> store_;
};

// One run: the menu, the level, the end panel's main-menu button, and the menu again, whose
// port grid then shows the level's stars.
TEST(MainMenuEndToEnd, BuyEvaWinTheFirstLevelAndComeBackToSeeItsStars) {
    const std::string base = testing::TempDir() + "/menu_e2e_" + std::to_string(::getpid());
    const std::string profile = base + ".sqlite", dump = base + "_dump.json";
    std::remove(profile.c_str());
    {
        ProfileFile file(profile);
        PlayerPrefsContoller::WriteFirstRunDefaultsIfFresh();
        ZorvikPlayerPrefs::SetInt(PlayerPrefsKeys::GoldCoins, 200);
    }

    const std::string script = std::string(HARROWMARK_TEST_DIR) + "/e2e/fixtures/menu_buy_eva_win_level_1_and_back.json";
    GameRun run = RunGame("--scene 0 --frames 900 --profile " + profile + " --input " + script + " --dump " + dump);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    ASSERT_TRUE(run.summary.is_object()) << run.out;
    EXPECT_EQ(run.summary.value("scene", ""), "MainMenu") << "back from the level: " << run.summary.dump();
    EXPECT_EQ(run.summary.value("menu", ""), "LevelsPort");
    EXPECT_EQ(run.summary.value("gems", -1), 3);

    int stars = 0;
    {
        ProfileFile file(profile);
        EXPECT_EQ(PlayerPrefsContoller::GetSelectedCharacterName(), "Eva");
        EXPECT_EQ(PlayerPrefsContoller::GetSelectedCharacterId(), 1);
        EXPECT_EQ(ZorvikPlayerPrefs::GetInt(PlayerPrefsKeys::EvaOwned), 1);
        stars = PlayerPrefsContoller::GetLevelStars(1);
        EXPECT_GE(stars, 1) << "the won level's stars are saved";
        EXPECT_EQ(PlayerPrefsContoller::GetReachedLevel(), 2);
        const int gold = ZorvikPlayerPrefs::GetInt(PlayerPrefsKeys::GoldCoins);
        EXPECT_GT(gold, 0) << "Eva took the 200, the level paid";
        EXPECT_EQ(run.summary.value("gold", -1), gold) << "the menu shows the profile's balance";
    }

    const Json scene = ReadJsonFile(dump);
    const Json* eva = DumpedNode(scene, "Characters/Eva");
    ASSERT_NE(eva, nullptr);
    EXPECT_FLOAT_EQ((*eva)["worldPosition"][0].get<float>(), 0.0f) << "the bought character stands in the middle";
    ASSERT_TRUE(scene.contains("level_buttons"));
    const Json& first = scene["level_buttons"][0];
    EXPECT_EQ(first.value("path", ""), "Canvas/PortLevels/Level_1");
    EXPECT_EQ(first.value("stars", -1), stars) << "the new stars show on the level's button";
    EXPECT_EQ(first.value("highlighted", true), false) << "level 1 is no longer the next to play";
    std::remove(profile.c_str());
    std::remove(dump.c_str());
}

// Escape on the main screen ends the run after that frame, cleanly, with its summary.
TEST(MainMenuEndToEnd, TheBackKeyOnTheMainScreenEndsTheGame) {
    const std::string base = testing::TempDir() + "/menu_quit_" + std::to_string(::getpid());
    const std::string profile = base + ".sqlite", script = base + "_back.json";
    std::remove(profile.c_str());
    {
        ProfileFile file(profile);
        PlayerPrefsContoller::WriteFirstRunDefaultsIfFresh();
    }
    std::ofstream(script) << R"([{"frame": 12, "type": "key", "key": "back"}])";
    GameRun run = RunGame("--scene 0 --frames 600 --profile " + profile + " --input " + script);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.summary.value("frames", -1), 12) << run.out;
    EXPECT_EQ(run.summary.value("menu", ""), "Main");
    std::remove(profile.c_str());
    std::remove(script.c_str());
}

}  // namespace
}  // namespace hm
