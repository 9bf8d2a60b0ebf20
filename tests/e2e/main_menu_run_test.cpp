// The game binary from the menu into the first level and back: a player with 200 gold buys
// Eva in the character browser, opens the port, picks level 1, wins it as Eva, and the next
// run, started in the menu on the same profile file, shows Eva in the middle and the new
// balances. Scripted by node paths, headless, on a profile of its own.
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

TEST(MainMenuEndToEnd, BuyEvaPlayTheFirstLevelAndComeBackToTheMenu) {
    const std::string base = testing::TempDir() + "/menu_e2e_" + std::to_string(::getpid());
    const std::string profile = base + ".sqlite", dump = base + "_dump.json";
    std::remove(profile.c_str());
    {
        ProfileFile file(profile);
        PlayerPrefsContoller::WriteFirstRunDefaultsIfFresh();
        ZorvikPlayerPrefs::SetInt(PlayerPrefsKeys::GoldCoins, 200);
    }

    const std::string script = std::string(HARROWMARK_TEST_DIR) + "/e2e/fixtures/menu_buy_eva_into_sandbox.json";
    GameRun play = RunGame("--scene 0 --frames 940 --profile " + profile + " --input " + script);
    ASSERT_EQ(play.exitCode, 0) << play.out;
    ASSERT_TRUE(play.summary.is_object()) << play.out;
    EXPECT_EQ(play.summary.value("scene", ""), "Sandbox") << "the level button loaded level 1";
    EXPECT_EQ(play.summary.value("outcome", ""), "won") << play.summary.dump();
    EXPECT_EQ(play.summary.count("menu"), 0u) << "no menu in a level";
    {
        ProfileFile file(profile);
        EXPECT_EQ(PlayerPrefsContoller::GetSelectedCharacterName(), "Eva");
        EXPECT_EQ(PlayerPrefsContoller::GetSelectedCharacterId(), 1);
        EXPECT_EQ(ZorvikPlayerPrefs::GetInt(PlayerPrefsKeys::EvaOwned), 1);
    }

    GameRun back = RunGame("--scene 0 --frames 30 --profile " + profile + " --dump " + dump);
    ASSERT_EQ(back.exitCode, 0) << back.out;
    EXPECT_EQ(back.summary.value("scene", ""), "MainMenu");
    EXPECT_EQ(back.summary.value("menu", ""), "Main");
    EXPECT_EQ(back.summary.value("gems", -1), 3);
    {
        ProfileFile file(profile);
        EXPECT_EQ(back.summary.value("gold", -1), ZorvikPlayerPrefs::GetInt(PlayerPrefsKeys::GoldCoins))
            << "the label's balance is the profile's";
    }
    const Json scene = ReadJsonFile(dump);
    const Json* eva = DumpedNode(scene, "Characters/Eva");
    ASSERT_NE(eva, nullptr);
    EXPECT_FLOAT_EQ((*eva)["position"][0].get<float>(), 0.0f) << "the bought character stands in the middle";
    ASSERT_TRUE(scene.contains("level_buttons"));
    EXPECT_EQ(scene["level_buttons"][0].value("path", ""), "Canvas/PortLevels/Level_1");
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
