// The game binary shows the player's balances in labels wired with the kit: the profile opened
// for the run fills the shared variables before the first scene starts, so the labels of the
// balance scene show the stored gold, gems and stock from the first frame.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/assets/json_fields.hpp"
#include "platform/store/preference_store.hpp"
#include "profile/player_prefs_contoller.hpp"
#include "profile/player_prefs_keys.hpp"
#include "profile/profile_keys.hpp"
#include "profile/zorvik_player_prefs.hpp"
#include "support/game_binary.hpp"
#include "support/dumped_nodes.hpp"

namespace hm {
namespace {

// The Text shown by the dumped node at `path`, or "(missing)".
std::string DumpedText(const Json& dump, const std::string& path) {
    const Json* node = test::DumpedNode(dump, path);
    const Json* text = node ? test::DumpedComponent(*node, "Text") : nullptr;
    return text ? text->value("text", "(missing)") : "(missing)";
}

TEST(BalanceLabelsEndToEnd, TheLabelsShowTheStoredBalancesFromTheFirstFrame) {
    const std::string stem = testing::TempDir() + "/e2e_balances_" + std::to_string(::getpid());
    const std::string profile = stem + ".sqlite";
    const std::string dump = stem + ".json";
    std::remove(profile.c_str());
    {
        ZorvikPlayerPrefs::SetKeys(LoadProfileKeys(DefaultProfileKeysPath()));
        std::unique_ptr<PreferenceStore> store = PreferenceStore::Open(profile);
        ZorvikPlayerPrefs::SetStore(store.get());
        PlayerPrefsContoller::WriteFirstRunDefaultsIfFresh();
        PlayerPrefsContoller::IncreaseGoldCoinsBy(325);
        PlayerPrefsContoller::BuySilentBulletGems(7, 1);
        ZorvikPlayerPrefs::SetStore(nullptr);
    }
    const test::GameRun run = test::RunGameBinary("--headless --frames 2 --scene-file " + std::string(HARROWMARK_TEST_DIR) +
                                                  "/profile/fixtures/balance_labels.json --profile " + profile +
                                                  " --dump " + dump);
    ASSERT_EQ(run.exitCode, 0) << run.out;

    const Json scene = test::ReadJsonFile(dump);
    EXPECT_EQ(DumpedText(scene, "Canvas/Balances/Gold/Value"), "345") << run.out;
    EXPECT_EQ(DumpedText(scene, "Canvas/Balances/Gems/Value"), "2");
    EXPECT_EQ(DumpedText(scene, "Canvas/Balances/Silenced/Value"), "9");
    std::remove(profile.c_str());
    std::remove(dump.c_str());
}

}  // namespace
}  // namespace hm
