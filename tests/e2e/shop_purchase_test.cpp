// The game binary with the shipped menu: a script taps through the shop by node path, buys
// silenced bullets for gold, is refused super shots it cannot pay for in gems, and the
// profile file it leaves holds the purchase.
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

}  // namespace
}  // namespace hm
