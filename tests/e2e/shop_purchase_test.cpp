// The game binary with the shipped menu: a script taps through the shop by node path, buys
// silenced bullets for gold, is refused super shots it cannot pay for in gems, and the
// profile file it leaves holds the purchase; a promotion watched to its end pays 10 gold once.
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

using Keys = PlayerPrefsKeys;

struct Stock {
    int gold, gems, silenced, super;
};

Stock ReadStock(const std::string& profile, int gold = -1, int gems = -1) {
    ZorvikPlayerPrefs::SetKeys(LoadProfileKeys(DefaultProfileKeysPath()));
    std::unique_ptr<PreferenceStore> store = PreferenceStore::Open(profile);
    ZorvikPlayerPrefs::SetStore(store.get());
    PlayerPrefsContoller::WriteFirstRunDefaultsIfFresh();
    if (gold >= 0) ZorvikPlayerPrefs::SetInt(Keys::GoldCoins, gold);
    if (gems >= 0) ZorvikPlayerPrefs::SetInt(Keys::GemCoins, gems);
    const Stock stock{ZorvikPlayerPrefs::GetInt(Keys::GoldCoins), ZorvikPlayerPrefs::GetInt(Keys::GemCoins),
                      ZorvikPlayerPrefs::GetInt(Keys::SilenceShoots), ZorvikPlayerPrefs::GetInt(Keys::SuperShoot)};
    ZorvikPlayerPrefs::SetStore(nullptr);
    return stock;
}

std::string DumpedText(const Json& dump, const std::string& path) {
    const Json* node = test::DumpedNode(dump, path);
    if (!node) return "(missing)";
    for (const Json& component : (*node)["components"])
        if (component.value("component", "") == "Text") return component.value("text", "(missing)");
    return "(missing)";
}

TEST(ShopEndToEnd, ATapThroughTheShopBuysForGoldAndTheProfileKeepsIt) {
    const std::string stem = ::testing::TempDir() + "/e2e_shop_" + std::to_string(::getpid());
    const std::string profile = stem + ".sqlite", script = stem + "_taps.json", dump = stem + "_dump.json";
    std::remove(profile.c_str());
    const Stock before = ReadStock(profile, 100, 3);
    std::ofstream(script) << R"([
        {"frame": 20, "type": "tap", "node": "Canvas/Main/Shop"},
        {"frame": 60, "type": "tap", "node": "Canvas/ShopPanel/Silence"},
        {"frame": 90, "type": "tap", "node": "Canvas/ShopPanel/SuperShoot"}])";

    const test::GameRun run = test::RunGameBinary("--headless --scene 0 --frames 130 --profile " + profile +
                                                  " --input " + script + " --dump " + dump);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.summary.value("menu", ""), "shop") << run.out;

    const Stock after = ReadStock(profile);
    EXPECT_EQ(after.gold, 70) << "30 gold for the silenced bullets";
    EXPECT_EQ(after.silenced, before.silenced + 2);
    EXPECT_EQ(after.gems, 3) << "8 gems are too dear";
    EXPECT_EQ(after.super, before.super);
    const Json scene = test::ReadJsonFile(dump);
    EXPECT_EQ(DumpedText(scene, "Canvas/Overlay/ShopMessage/Text"), "You Don't Have Enough Gems.");
    EXPECT_EQ(DumpedText(scene, "Canvas/TopBar/Gold/Value"), "70");
    EXPECT_EQ(DumpedText(scene, "Canvas/TopBar/Stocks/Silence/Count"), std::to_string(before.silenced + 2));
    for (const std::string& file : {profile, script, dump}) std::remove(file.c_str());
}

TEST(ShopEndToEnd, AWatchedPromotionPaysTenGoldOnceAndTheBackKeyUnderItQuitsNothing) {
    const std::string stem = ::testing::TempDir() + "/e2e_bonus_" + std::to_string(::getpid());
    const std::string profile = stem + ".sqlite", script = stem + "_taps.json";
    std::remove(profile.c_str());
    ReadStock(profile, 20, 3);
    // The promotion is ready 3 s after the start and plays for 15 s, the back key pressed
    // halfway through (on the main screen it would quit); TAKE is tapped twice while the
    // message closes.
    std::ofstream(script) << R"([
        {"frame": 240, "type": "tap", "node": "Canvas/Main/Bonus"},
        {"frame": 600, "type": "key", "key": "back"},
        {"frame": 1200, "type": "tap", "node": "Canvas/Overlay/BonusRewardMessage/Confirm"},
        {"frame": 1203, "type": "tap", "node": "Canvas/Overlay/BonusRewardMessage/Confirm"}])";

    const test::GameRun run =
        test::RunGameBinary("--headless --scene 0 --frames 1260 --profile " + profile + " --input " + script);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.summary.value("frames", 0), 1260) << "the back key under the video quits nothing";
    EXPECT_EQ(ReadStock(profile).gold, 30) << run.out;
    for (const std::string& file : {profile, script}) std::remove(file.c_str());
}

}  // namespace
}  // namespace hm
