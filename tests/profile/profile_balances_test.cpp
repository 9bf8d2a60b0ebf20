// The profile's balances and stock reach the labels: each write of them through the facade
// raises "balance_changed" once, with the values already in their variables, so a label wired
// with UpdateText follows the gold balance after a purchase.
#include "profile/profile_balances.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "kit/game_event.hpp"
#include "kit/string_variable.hpp"
#include "platform/app/command_line.hpp"
#include "platform/store/preference_store.hpp"
#include "support/profile_store.hpp"
#include "platform/ui/text.hpp"
#include "profile/player_prefs_contoller.hpp"
#include "profile/player_prefs_keys.hpp"
#include "profile/profile_startup.hpp"
#include "profile/zorvik_player_prefs.hpp"
#include "support/kit_scene.hpp"

namespace hm {
namespace {

using Prefs = ZorvikPlayerPrefs;
using Keys = PlayerPrefsKeys;

// Gives each test a new in-memory profile with known starting amounts, so expected labels can be
// worked out by simple sums.
class ProfileBalancesTest : public test::KitSceneTest {
protected:
    // Keys and store go in before the defaults are written, because those writes are signed with
    // the installed keys and land in the installed store.
    void SetUp() override {
        ZorvikPlayerPrefs::SetKeys(BuiltInProfileKeys());
        store_ = PreferenceStore::InMemory();
        ZorvikPlayerPrefs::SetStore(store_.get());
        PlayerPrefsContoller::WriteFirstRunDefaultsIfFresh();  // 20 gold, 3 gems, 2 of each stock
    }
    void TearDown() override {
        // The base class is torn down while the store is still installed. The static pointer is
        // cleared next, because store_ owns the store and is destroyed with the fixture right
        // after this.
        test::KitSceneTest::TearDown();
        ZorvikPlayerPrefs::SetStore(nullptr);
    }

    // The shipped balance labels scene of the tests' fixtures.
    void LoadBalanceLabels() {
        // If the fixture cannot be opened, the stream delivers nothing and Load receives an empty
        // string, so a wrong path shows up there and not here.
        std::ifstream in(std::string(HARROWMARK_TEST_DIR) + "/profile/fixtures/balance_labels.json");
        std::stringstream text;
        text << in.rdbuf();
        Load(text.str());
    }
    // Reads what the player would see, so it depends on the event, the listener and the label
    // working together. Published below reads the variable itself and needs no scene.
    std::string Label(const std::string& name) { return At<ui::Text>("Canvas/Balances/" + name + "/Value").text; }
    static std::string Published(std::string_view variablePath) {
        return AssetDatabase::Load<StringVariable>(variablePath)->value;
    }

    std::unique_ptr<PreferenceStore> store_;
};

TEST_F(ProfileBalancesTest, TheGoldLabelFollowsTheBalanceAfterAPurchase) {
    LoadBalanceLabels();
    EXPECT_EQ(Label("Gold"), "20");
    EXPECT_EQ(Label("Gems"), "3");
    EXPECT_EQ(Label("Silenced"), "2");

    // The arguments are the amount, then the price: 20 - 15 leaves 5 gold, and 2 + 3 gives 5
    // silenced bullets.
    ASSERT_TRUE(PlayerPrefsContoller::BuySilentBulletGold(3, 15));
    EXPECT_EQ(Label("Gold"), "5");
    EXPECT_EQ(Label("Silenced"), "5");
    PlayerPrefsContoller::IncreaseGemsBy(4);
    EXPECT_EQ(Label("Gems"), "7");

    // A value written behind the facade's back shows at its next write.
    Prefs::SetInt(Keys::GoldCoins, 100);
    EXPECT_EQ(Label("Gold"), "5");
    // The increase starts from the stored 100, not from the 5 on the label, so the result is 101.
    PlayerPrefsContoller::IncreaseGoldCoinsBy(1);
    EXPECT_EQ(Label("Gold"), "101");
}

// One call on the facade and how often it must raise the event. The name becomes part of the
// test's name, so it has to be unique and hold no spaces.
struct ProfileWrite {
    const char* name;
    std::function<void()> write;
    int raises;
};

class EachProfileWrite : public ProfileBalancesTest, public ::testing::WithParamInterface<ProfileWrite> {};

TEST_P(EachProfileWrite, RaisesBalanceChangedOnceWithTheValuesInPlace) {
    // Enough of both currencies for the purchases priced at 5. Set directly, these amounts reach
    // the store but not the variables.
    Prefs::SetInt(Keys::GoldCoins, 1000);
    Prefs::SetInt(Keys::GemCoins, 1000);
    // The listener adds one to Counter per raise. It is loaded after the setup writes, so only the
    // write under test is counted.
    Load(R"({"nodes": [{"name": "Counter", "components": [{"component": "Probe"}]},
      {"name": "Listener", "components": [{"component": "GameEventListener",
        "gameEvent": "@settings/kit/balance_changed.json", "response": )" + test::AddOne("Counter") + "}]}]}");
    GetParam().write();
    EXPECT_EQ(Count("Counter"), GetParam().raises);
    for (const ProfileBalances::Published& value : ProfileBalances::Values()) {
        // With no raise nothing is published, so the variables still lag behind the 1000 written
        // directly and a comparison would fail.
        if (GetParam().raises == 0) continue;
        EXPECT_EQ(Published(value.variablePath), std::to_string(Prefs::GetInt(value.key))) << value.key;
    }
}

using PPC = PlayerPrefsContoller;

// The calls are wrapped in lambdas because this list is built when tests are registered, before a
// fixture has installed a store. They run later, from the test body.
INSTANTIATE_TEST_SUITE_P(
    Cases, EachProfileWrite,
    ::testing::Values(
        ProfileWrite{"IncreaseGold", [] { PPC::IncreaseGoldCoinsBy(30); }, 1},
        ProfileWrite{"IncreaseGems", [] { PPC::IncreaseGemsBy(-2); }, 1},
        ProfileWrite{"BuyCharacter", [] { ASSERT_TRUE(PPC::ConfirmCharacterBuying("Eva")); }, 1},
        ProfileWrite{"CharacterTooDear", [] { ASSERT_FALSE(PPC::ConfirmCharacterBuying("Draconia")); }, 0},
        ProfileWrite{"SilentGold", [] { PPC::BuySilentBulletGold(1, 5); }, 1},
        ProfileWrite{"SilentGems", [] { PPC::BuySilentBulletGems(1, 5); }, 1},
        ProfileWrite{"ReflectedGold", [] { PPC::BuyReflectedBulletGold(1, 5); }, 1},
        ProfileWrite{"ReflectedGems", [] { PPC::BuyReflectedBulletGems(1, 5); }, 1},
        ProfileWrite{"CurvedGold", [] { PPC::BuyCurvedBulletGold(1, 5); }, 1},
        ProfileWrite{"CurvedGems", [] { PPC::BuyCurvedBulletGems(1, 5); }, 1},
        ProfileWrite{"SlowmotionGold", [] { PPC::BuySlowmotionBulletGold(1, 5); }, 1},
        ProfileWrite{"SlowmotionGems", [] { PPC::BuySlowmotionBulletGems(1, 5); }, 1},
        ProfileWrite{"SuperShootGold", [] { PPC::BuySuperShootBulletGold(1, 5); }, 1},
        ProfileWrite{"SuperShootGems", [] { PPC::BuySuperShootBulletGems(1, 5); }, 1},
        // The stock beyond a whole number stops the purchase after the price is paid.
        ProfileWrite{"PurchaseStoppedHalfWay",
                     [] {
                         // One more than INT_MAX does not fit, so the purchase returns false. The
                         // gold has already dropped from 1000 to 995, and that still has to be
                         // published: one raise, not zero.
                         Prefs::SetInt(Keys::CurvedShoots, INT_MAX);
                         ASSERT_FALSE(PPC::BuyCurvedBulletGold(1, 5));
                     },
                     1},
        ProfileWrite{"FirstRunDefaults", [] { PPC::FirstTimeConfigs(); }, 1},
        ProfileWrite{"ReadsOnly", [] { (void)PPC::GetCurrentStars(), (void)PPC::GetReachedLevel(); }, 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ProfileBalancesTest, TheProfileOpenedForTheRunIsShownFromTheFirstFrame) {
    testing::TemporaryDirectory folder;
    const std::string path = folder.File("profile.sqlite");
    {
        // The inner scope closes this store before OpenProfileForRun opens the same file, like one
        // run ending before the next.
        auto saved = PreferenceStore::Open(path);
        ZorvikPlayerPrefs::SetStore(saved.get());
        PlayerPrefsContoller::WriteFirstRunDefaultsIfFresh();
        // 77 differs from the first-run 20, so seeing it later proves that the saved file was
        // read.
        Prefs::SetInt(Keys::GoldCoins, 77);
        ZorvikPlayerPrefs::SetStore(nullptr);
    }
    AssetDatabase::Clear();  // this run has published nothing yet
    CommandLine options;
    options.profilePath = path;
    OpenProfileForRun(options);
    // Checked before a scene is loaded: opening the profile publishes the values by itself,
    // without waiting for a write.
    EXPECT_EQ(Published("settings/kit/gold_coins.json"), "77");
    LoadBalanceLabels();
    EXPECT_EQ(Label("Gold"), "77");
    CloseProfileForRun();
}

}  // namespace
}  // namespace hm
