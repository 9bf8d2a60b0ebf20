// Two game processes on one profile: a player with two windows open wins the port's third
// level in one and its fourth in the other. Both games read the profile when they start and
// both win later, so a game that wrote back what it read at start would undo the other's win.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <future>
#include <string>

#include "hud/level_score.hpp"
#include "platform/store/preference_store.hpp"
#include "profile/player_prefs_contoller.hpp"
#include "profile/player_prefs_keys.hpp"
#include "profile/profile_keys.hpp"
#include "profile/zorvik_player_prefs.hpp"
#include "support/game_binary.hpp"
#include "support/profile_store.hpp"

namespace hm {
namespace {

namespace fs = std::filesystem;
using Keys = PlayerPrefsKeys;
using Prefs = ZorvikPlayerPrefs;
using Facade = PlayerPrefsContoller;

// Seeds a profile, replays two recorded wins against it in concurrent runs of the game binary,
// then reopens it and checks that coins, counters and stars add up from both. The recorded reports
// drive the test twice: they supply the seed and frame count of each replay, and later the score
// and stock behind the expected totals. The test process holds the store open only before and
// after the runs, never during them.
const fs::path kAssets = fs::path(HARROWMARK_TEST_DIR) / ".." / "assets";
const fs::path kSolutions = fs::path(HARROWMARK_TEST_DIR) / "levels" / "solutions";

struct Proof {
    std::string stem;  // port_03
    int buildIndex;    // the level number its stars are kept under
    Json report;
};

// The stem names two files: the report read here and the input recording that Replay passes to the
// game.
Proof ReadProof(const std::string& stem, int buildIndex) {
    return {stem, buildIndex, test::ReadJsonFile((kSolutions / (stem + ".report.json")).string())};
}

test::GameRun Replay(const Proof& proof, const std::string& profile) {
    return test::RunGameBinary("--headless --seed " + std::to_string(proof.report["seed"].get<unsigned long long>()) +
                               " --frames " + std::to_string(proof.report["frames"].get<long>()) + " --profile " +
                               profile + " --scene " + std::to_string(proof.buildIndex) + " --input " +
                               (kSolutions / (proof.stem + ".json")).string());
}

// Points the static Prefs at a store for as long as this object lives. Copying is deleted because
// two owners would both detach that shared pointer.
class ProfileOnDisk {
public:
    explicit ProfileOnDisk(const std::string& path) : store_(PreferenceStore::Open(path)) {
        Prefs::SetKeys(LoadProfileKeys((kAssets / "settings" / "profile_keys.json").string()));
        Prefs::SetStore(store_.get());
    }
    // Runs before store_ is destroyed, so Prefs never holds a pointer to a closed store.
    ~ProfileOnDisk() { Prefs::SetStore(nullptr); }
    ProfileOnDisk(const ProfileOnDisk&) = delete;
    ProfileOnDisk& operator=(const ProfileOnDisk&) = delete;

private:
    std::unique_ptr<PreferenceStore> store_;
};

TEST(TwoGamesOneProfile, WinningInBothKeepsBothWins) {
    testing::TemporaryDirectory directory;
    const std::string profile = directory.File("profile.sqlite");
    {
        // The inner scope closes this store before the games start, so they read finished values.
        ProfileOnDisk open(profile);
        Facade::WriteFirstRunDefaultsIfFresh();
        Prefs::SetInt(Keys::GoldCoins, 23);
        // Puts the frontier at level 4: the third level is a repeat win, the fourth opens a new
        // level.
        Prefs::SetInt(Keys::ThePortMaxLevel, 4);
        Prefs::SetInt(Keys::PlayedGames, 2);
    }
    const Proof third = ReadProof("port_03", 3);
    const Proof fourth = ReadProof("port_04", 4);
    ASSERT_TRUE(third.report.is_object() && fourth.report.is_object());

    // The async policy gives each replay its own thread. A deferred one would run inside get(),
    // one game after the other, and the overlap would be lost.
    auto thirdRun = std::async(std::launch::async, [&] { return Replay(third, profile); });
    auto fourthRun = std::async(std::launch::async, [&] { return Replay(fourth, profile); });
    const test::GameRun thirdWon = thirdRun.get();
    const test::GameRun fourthWon = fourthRun.get();
    ASSERT_EQ(thirdWon.summary.value("outcome", ""), "won") << thirdWon.out;
    ASSERT_EQ(fourthWon.summary.value("outcome", ""), "won") << fourthWon.out;

    ProfileOnDisk open(profile);
    // Both rewards on top of the seeded 23; a lost update would leave one of them out.
    const int gold = 23 + LevelScore::GoldReward(third.report["score"].get<int>()) +
                     LevelScore::GoldReward(fourth.report["score"].get<int>());
    EXPECT_EQ(Prefs::GetInt(Keys::GoldCoins), gold);
    // The seeded 2 plus one game from each process.
    EXPECT_EQ(Prefs::GetInt(Keys::PlayedGames), 4);
    EXPECT_EQ(Facade::GetReachedLevel(), 5) << "the fourth level was won at the frontier: the fifth opens";
    EXPECT_EQ(Facade::GetLevelStars(3), 3);
    EXPECT_EQ(Facade::GetLevelStars(4), 3);
    // The test never sets this stock, so the 2 comes from the first-run defaults. A report without
    // the entry counts as none used.
    EXPECT_EQ(Prefs::GetInt(Keys::ReflectedShoots), 2 - fourth.report["stock_used"].value("ReflectedShoots", 0));
}

}  // namespace
}  // namespace hm
