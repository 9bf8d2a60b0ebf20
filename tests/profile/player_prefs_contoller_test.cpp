/*
 * Tests the player's profile at three depths: the facade the game calls, the checked preferences
 * beneath it, and the raw store those write to. Tests that need the first-run defaults call
 * StartFacade first, which brings up a scene with the facade; the others call its static functions
 * on an empty profile, where a missing number reads as 0. A write straight to the raw store plays
 * the part of a hand edit, because the salt and digest kept beside the value no longer match it.
 * The tables drive parameterized tests, and each test gets its own fixture and so its own profile.
 */
#include "profile/player_prefs_contoller.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <memory>
#include <vector>

#include "platform/app/engine.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/store/preference_store.hpp"
#include "support/installed_profile.hpp"
#include "profile/player_prefs_keys.hpp"
#include "profile/zorvik_player_prefs.hpp"

namespace hm {
namespace {

using Facade = PlayerPrefsContoller;
using Keys = PlayerPrefsKeys;
using Prefs = ZorvikPlayerPrefs;

// Draws salt index (write number mod 5) for each write, so the salts left in the store tell
// the order in which the keys were written.
class CountingSalts : public RandomSource {
public:
    // The half step puts each draw in the middle of its fifth: 0.1, 0.3, 0.5, 0.7, 0.9, then 0.1
    // again. Scaled by five salts these give 0.5, 1.5 and so on, which truncate to 0 to 4 with no
    // rounding trouble at the borders.
    double NextUnit() override { return ((draws_++ % 5) + 0.5) / 5.0; }

private:
    int draws_ = 0;
};

class ProfileTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Runs before the fixture's members are destroyed, so the scene and its facade go while
        // the engine and the profile still exist.
        SceneManager::Shutdown();
    }

    // A scene holding the facade, started as the engine starts it.
    Facade& StartFacade() {
        SceneLoadResult load = LoadSceneText(
            R"({"nodes": [{"name": "Profile", "components": [{"component": "PlayerPrefsContoller"}]}]})", "profile.json");
        // EXPECT and not ASSERT, because a fatal assertion can only return from a void function
        // and this one returns a reference.
        EXPECT_TRUE(load.scene) << load.error;
        SceneManager::Activate(std::move(load.scene));
        // One frame lets the facade start. The tests read the first-run defaults right after this
        // call, so they must be written by the time it returns.
        engine_.Frame(1.0f / 60);
        EXPECT_TRUE(Facade::Instance);
        return *Facade::Instance;
    }

    // Declared before the engine, so it is built first and destroyed last.
    testing::InstalledProfile profile_;
    Engine engine_;
};

TEST_F(ProfileTest, AFreshProfileGetsTheFirstRunDefaultsWhenTheFacadeStarts) {
    Facade& facade = StartFacade();
    EXPECT_TRUE(Prefs::HasKey(Keys::NotFirstTimeRun));
    EXPECT_EQ(Prefs::GetInt(Keys::GoldCoins), 20);
    EXPECT_EQ(Prefs::GetInt(Keys::GemCoins), 3);
    EXPECT_TRUE(facade.OwnedPlayer("Rio"));
    EXPECT_FALSE(facade.OwnedPlayer("Eva"));
    EXPECT_EQ(Facade::GetReachedLevel(), 1);
    EXPECT_EQ(Facade::GetCurrentStars(), 0);
    // The star count above would be 0 for a missing level too; only the key shows that level 1 was
    // written.
    EXPECT_TRUE(Prefs::HasKey("Level_1"));
    EXPECT_EQ(Facade::getMusicVolumeValue(), 0.5f);
    EXPECT_EQ(Facade::getSoundsVolumeValue(), 0.5f);
    for (std::string_view stock : {Keys::SilenceShoots, Keys::ReflectedShoots, Keys::CurvedShoots, Keys::Slowmotion,
                                   Keys::SuperShoot}) {
        EXPECT_EQ(Prefs::GetInt(stock), 2) << stock;
    }
    EXPECT_EQ(Facade::GetSelectedCharacterName(), "Rio");
    EXPECT_EQ(Facade::GetSelectedCharacterId(), 0);
    EXPECT_EQ(Prefs::GetInt(Keys::RewardMayGem), 10);
    EXPECT_TRUE(Prefs::HasKey(Keys::PlayedGames));
    // The fallback of -1 tells a stored 0 from a missing value.
    EXPECT_EQ(Prefs::GetInt(Keys::PlayedGames, -1), 0);
}

// One character's first-run values. The price is text because PriceOfPlayer returns text, and gold
// false means the price is in gems.
struct CharacterRow {
    const char* name;
    int lock;
    const char* price;
    bool gold;
};

// The order of the rows matters: the write-order test below builds its expected sequence from
// them.
const CharacterRow kCharacters[] = {
    {"Rio", 0, "0", true},          {"Eva", 1, "200", true},   {"Caden", 1, "600", true}, {"James", 1, "1500", true},
    {"Draconia", 1, "5000", true}, {"Bowi", 1, "120", false}, {"Thomas", 1, "300", false},
};

TEST_F(ProfileTest, FirstRunPricesEveryCharacterInItsCurrency) {
    Facade& facade = StartFacade();
    for (const CharacterRow& character : kCharacters) {
        const std::string name = character.name;
        EXPECT_EQ(facade.PriceOfPlayer(name), character.price) << name;
        EXPECT_EQ(Facade::IsCharacterUseGoldCurrency(name), character.gold) << name;
        EXPECT_EQ(Prefs::GetString(name + "Currency"), character.gold ? "GoldCurrency" : "GemCurrency") << name;
        // Rio's lock is 0, which a missing key would also give without the -1 fallback.
        EXPECT_EQ(Prefs::GetInt(name + "Lock", -1), character.lock) << name;
    }
}

TEST_F(ProfileTest, FirstRunDefaultsAreWrittenInTheirOrder) {
    std::unique_ptr<RandomSource> previous = Random::SetSource(std::make_unique<CountingSalts>());
    // Called directly, without a scene, so that the defaults are the first writes to draw from the
    // counting source and write 0 is NotFirstTimeRun.
    ASSERT_TRUE(Facade::WriteFirstRunDefaultsIfFresh());
    Random::SetSource(std::move(previous));

    std::vector<std::string> order = {"NotFirstTimeRun", "GoldCoins", "GemCoins"};
    // Each character takes four writes in a row, so Rio's fill writes 3 to 6 and Eva's begin at 7.
    for (const CharacterRow& character : kCharacters) {
        for (const char* field : {"Lock", "Price", "Currency", "Owned"}) order.push_back(character.name + std::string(field));
    }
    for (const char* key : {"SelectedCharacterName", "SelectedCharacterId", "ThePortMaxLevel", "Level_1", "SoundVolume",
                            "MusicVolume", "SilenceShoots", "ReflectedShoots", "CurvedShoots", "Slowmotion",
                            "SuperShoot", "SelectedCharacterName", "SelectedCharacterId", "RewardMayGems",
                            "PlayedGames"}) {
        order.push_back(key);
    }
    // A key written twice keeps the salt of its last write.
    for (std::size_t write = 0; write < order.size(); ++write) {
        bool rewrittenLater = false;
        for (std::size_t later = write + 1; later < order.size(); ++later) rewrittenLater |= order[later] == order[write];
        // SelectedCharacterName is write 31 and again write 42. The first is skipped, and the salt
        // found must be 42 % 5 = 2, not 31 % 5 = 1.
        if (rewrittenLater) continue;
        EXPECT_EQ(profile_.Store().GetInt(order[write] + "_used_key", -1), static_cast<int>(write % 5)) << order[write];
    }
}

// The key's presence alone marks the profile as set up. Gold keeps its 7, and the values that are
// absent are not filled in.
TEST_F(ProfileTest, AProfileWithTheFirstRunKeyIsLeftAsItIs) {
    Prefs::SetInt(Keys::NotFirstTimeRun, 1);
    Prefs::SetInt(Keys::GoldCoins, 7);
    StartFacade();
    EXPECT_EQ(Prefs::GetInt(Keys::GoldCoins), 7);
    EXPECT_FALSE(Prefs::HasKey(Keys::GemCoins));
    EXPECT_FALSE(Prefs::HasKey("SelectedCharacterName"));
}

TEST_F(ProfileTest, TheFirstFacadeHoldsTheInstance) {
    Facade& first = StartFacade();
    SceneLoadResult load = LoadSceneText(
        R"({"nodes": [{"name": "Second", "components": [{"component": "PlayerPrefsContoller"}]}]})", "second.json");
    ASSERT_TRUE(load.scene) << load.error;
    Scene* second = load.scene.get();
    // Wakes the second facade without activating its scene, so the first scene and its facade are
    // still alive when the two compete for the instance.
    second->AwakeAll();
    EXPECT_EQ(Facade::Instance.Get(), &first);
}

struct PurchaseCase {
    const char* character;
    int gold;
    int gems;
    bool canBuy;
};

// The rows sit on both sides of a price: Eva costs 200 gold, so 200 buys her and 199 does not,
// even with 999 gems. A balance equal to the price is enough.
const PurchaseCase kPurchases[] = {
    {"Eva", 200, 0, true},     {"Eva", 199, 999, false},  {"Draconia", 5000, 0, true},
    {"Bowi", 0, 120, true},    {"Bowi", 999, 119, false}, {"Thomas", 0, 300, true},
    {"Thomas", 500, 299, false},
};

class PurchaseTest : public ProfileTest, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(PurchaseTest, PaysWithTheCharactersCurrencyOnlyWhenTheBalanceCoversThePrice) {
    Facade& facade = StartFacade();
    const PurchaseCase& purchase = GetParam();
    // Set after StartFacade, which would otherwise leave the first-run 20 gold and 3 gems in
    // place.
    Prefs::SetInt(Keys::GoldCoins, purchase.gold);
    Prefs::SetInt(Keys::GemCoins, purchase.gems);
    const int price = std::stoi(facade.PriceOfPlayer(purchase.character));
    const bool gold = Facade::IsCharacterUseGoldCurrency(purchase.character);

    // Asked before the purchase, because a purchase takes the price out of the balance that this
    // call compares.
    EXPECT_EQ(facade.CanBuy(purchase.character), purchase.canBuy);
    EXPECT_EQ(Facade::ConfirmCharacterBuying(purchase.character), purchase.canBuy);
    EXPECT_EQ(facade.OwnedPlayer(purchase.character), purchase.canBuy);
    // A refused purchase must leave both balances alone. For Thomas with 300 gems the gems end at
    // 300 - 300 = 0 and the gold stays 0.
    const int paid = purchase.canBuy ? price : 0;
    EXPECT_EQ(Prefs::GetInt(Keys::GoldCoins), purchase.gold - (gold ? paid : 0));
    EXPECT_EQ(Prefs::GetInt(Keys::GemCoins), purchase.gems - (gold ? 0 : paid));
    EXPECT_EQ(Facade::GetSelectedCharacterName(), "Rio") << "buying does not select";
}

INSTANTIATE_TEST_SUITE_P(Characters, PurchaseTest, ::testing::ValuesIn(kPurchases));

TEST_F(ProfileTest, TamperedProfileValuesReadAsNothing) {
    Facade& facade = StartFacade();
    profile_.Store().SetInt(Keys::GoldCoins, 100000);
    profile_.Store().SetString(Keys::EvaCurrency, "GemCurrency");
    profile_.Store().SetInt(Keys::RioOwned, 1);
    // Here the salt index is altered as well: 9 lies beyond the 0 to 4 the defaults are written
    // with, and Rio reads as not owned.
    profile_.Store().SetInt("RioOwned_used_key", 9);
    profile_.Store().SetString("SelectedCharacterName", "Bowi");
    EXPECT_FALSE(facade.CanBuy("Eva"));
    EXPECT_FALSE(Facade::IsCharacterUseGoldCurrency("Eva"));
    EXPECT_FALSE(facade.OwnedPlayer("Rio"));
    EXPECT_EQ(Facade::GetSelectedCharacterName(), "");
    // The stored name is Bowi, who may not use reflective shots, but an edited name does not read
    // as Bowi, so the refusal does not apply.
    EXPECT_TRUE(Facade::IsCurrentPlayerCanUseReflective());
    // Adding to a tampered balance rebuilds it from zero.
    Facade::IncreaseGoldCoinsBy(15);
    EXPECT_EQ(Prefs::GetInt(Keys::GoldCoins), 15);
}

// Completing level 3 while 3 is the reached level moves it to 4. Replaying 3 changes nothing, and
// neither does completing 5, which lies past the frontier.
TEST_F(ProfileTest, OnlyTheLevelAtTheFrontierOpensTheNext) {
    Prefs::SetInt(Keys::ThePortMaxLevel, 3);
    Facade::MarkLevelAsCompleted(3);
    EXPECT_EQ(Facade::GetReachedLevel(), 4);
    Facade::MarkLevelAsCompleted(3);
    EXPECT_EQ(Facade::GetReachedLevel(), 4);
    Facade::MarkLevelAsCompleted(5);
    EXPECT_EQ(Facade::GetReachedLevel(), 4);
}

// A worse result does not lower the stored stars, a better one raises them, and a level never
// played reads 0.
TEST_F(ProfileTest, StarsKeepTheirBest) {
    Facade::SetLevelStars(2, 3);
    Facade::SetLevelStars(2, 2);
    EXPECT_EQ(Facade::GetLevelStars(2), 3);
    Facade::SetLevelStars(5, 1);
    Facade::SetLevelStars(5, 2);
    EXPECT_EQ(Facade::GetLevelStars(5), 2);
    EXPECT_EQ(Facade::GetLevelStars(9), 0);
    EXPECT_TRUE(Prefs::HasKey("Level_5"));
}

struct StarsCase {
    int reachedLevel;
    std::vector<int> stars;  // levels 1, 2, ...
    int total;
};

const StarsCase kStarsCases[] = {
    {4, {3, 2, 0, 1}, 6},
    {2, {3, 2, 3, 3}, 5},   // levels beyond the reached one do not count
    {0, {2, 3}, 2},         // level 1 always counts
    {-5, {1, 3}, 1},
    {3, {}, 0},             // absent levels count 0
};

class CurrentStarsTest : public ProfileTest, public ::testing::WithParamInterface<StarsCase> {};

TEST_P(CurrentStarsTest, SumsTheLevelsUpToTheReachedOne) {
    // Written through the preferences and not by completing levels, so that a row can hold values
    // such as 0 or -5.
    Prefs::SetInt(Keys::ThePortMaxLevel, GetParam().reachedLevel);
    for (std::size_t i = 0; i < GetParam().stars.size(); ++i) {
        Facade::SetLevelStars(static_cast<int>(i) + 1, GetParam().stars[i]);
    }
    EXPECT_EQ(Facade::GetCurrentStars(), GetParam().total);
}

INSTANTIATE_TEST_SUITE_P(Profiles, CurrentStarsTest, ::testing::ValuesIn(kStarsCases));

// The count must end soon even if the reached level claims two billion levels. Completing level
// INT_MAX leaves the value as it is, since the next level would not fit in an int.
TEST_F(ProfileTest, AForgedReachedLevelDoesNotStallTheStarCount) {
    Prefs::SetInt(Keys::ThePortMaxLevel, INT_MAX);
    Facade::SetLevelStars(1, 3);
    EXPECT_EQ(Facade::GetCurrentStars(), 3);
    Facade::MarkLevelAsCompleted(INT_MAX);
    EXPECT_EQ(Facade::GetReachedLevel(), INT_MAX);
}

// One shop operation with the currency it takes from and the stock it adds to. The facade's
// functions are static, so a plain function pointer can hold them.
struct BulletPurchase {
    const char* name;
    bool (*buy)(int count, int price);
    std::string_view currency;
    std::string_view stock;
};

const BulletPurchase kBulletPurchases[] = {
    {"SilentGold", &Facade::BuySilentBulletGold, Keys::GoldCoins, Keys::SilenceShoots},
    {"SilentGems", &Facade::BuySilentBulletGems, Keys::GemCoins, Keys::SilenceShoots},
    {"ReflectedGold", &Facade::BuyReflectedBulletGold, Keys::GoldCoins, Keys::ReflectedShoots},
    {"ReflectedGems", &Facade::BuyReflectedBulletGems, Keys::GemCoins, Keys::ReflectedShoots},
    {"CurvedGold", &Facade::BuyCurvedBulletGold, Keys::GoldCoins, Keys::CurvedShoots},
    {"CurvedGems", &Facade::BuyCurvedBulletGems, Keys::GemCoins, Keys::CurvedShoots},
    {"SlowmotionGold", &Facade::BuySlowmotionBulletGold, Keys::GoldCoins, Keys::Slowmotion},
    {"SlowmotionGems", &Facade::BuySlowmotionBulletGems, Keys::GemCoins, Keys::Slowmotion},
    {"SuperShootGold", &Facade::BuySuperShootBulletGold, Keys::GoldCoins, Keys::SuperShoot},
    {"SuperShootGems", &Facade::BuySuperShootBulletGems, Keys::GemCoins, Keys::SuperShoot},
};

class BulletPurchaseTest : public ProfileTest, public ::testing::WithParamInterface<BulletPurchase> {};

TEST_P(BulletPurchaseTest, SpendsItsCurrencyAndFillsItsStockOnly) {
    // Gives every stock its first-run 2, from which the expected 3 and the untouched 2 below
    // follow.
    StartFacade();
    const BulletPurchase& purchase = GetParam();
    const std::string_view otherCurrency = purchase.currency == Keys::GoldCoins ? Keys::GemCoins : Keys::GoldCoins;
    const int otherBalance = Prefs::GetInt(otherCurrency);
    Prefs::SetInt(purchase.currency, 3);
    // No balance check here: the shop compares before it calls.
    EXPECT_TRUE(purchase.buy(1, 5));
    // 3 - 5 = -2: the purchase goes through and the balance drops below zero.
    EXPECT_EQ(Prefs::GetInt(purchase.currency), -2);
    EXPECT_EQ(Prefs::GetInt(purchase.stock), 3);
    EXPECT_EQ(Prefs::GetInt(otherCurrency), otherBalance);
    for (std::string_view stock : {Keys::SilenceShoots, Keys::ReflectedShoots, Keys::CurvedShoots, Keys::Slowmotion,
                                   Keys::SuperShoot}) {
        if (stock != purchase.stock) {
            EXPECT_EQ(Prefs::GetInt(stock), 2) << stock;
        }
    }
}

// The name becomes part of the test's name, where GoogleTest takes only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Operations, BulletPurchaseTest, ::testing::ValuesIn(kBulletPurchases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// A purchase is checked whole before anything is written: a stock that would overflow takes
// no money, however often the player taps.
TEST_F(ProfileTest, ARefusedBulletPurchaseIsFalseAndWritesNothing) {
    Prefs::SetInt(Keys::GoldCoins, 1000);
    // One below the limit: adding 5 would overflow and is refused, while adding 1 later lands
    // exactly on INT_MAX and is allowed.
    Prefs::SetInt(Keys::SilenceShoots, INT_MAX - 1);
    LogCapture log;
    for (int tap = 0; tap < 3; ++tap) EXPECT_FALSE(Facade::BuySilentBulletGold(5, 30));
    EXPECT_EQ(Prefs::GetInt(Keys::GoldCoins), 1000);
    EXPECT_EQ(Prefs::GetInt(Keys::SilenceShoots), INT_MAX - 1);
    EXPECT_TRUE(Facade::BuySilentBulletGold(1, 30));
    EXPECT_EQ(Prefs::GetInt(Keys::GoldCoins), 970);
    EXPECT_EQ(Prefs::GetInt(Keys::SilenceShoots), INT_MAX);
    log.Clear();

    // Now both sums would leave the range of int: the balance at INT_MIN minus 1 and the stock at
    // INT_MAX plus 1. The refusal still logs a single line, counted from the Clear above.
    Prefs::SetInt(Keys::GoldCoins, INT_MIN);
    EXPECT_FALSE(Facade::BuySilentBulletGold(1, 1));
    EXPECT_EQ(Prefs::GetInt(Keys::GoldCoins), INT_MIN);
    EXPECT_EQ(log.Lines().size(), 1u) << log.Joined();
}

struct ReflectiveCase {
    const char* character;
    bool canUse;
};

const ReflectiveCase kReflectiveCases[] = {
    {"Rio", true}, {"Eva", true}, {"Caden", true}, {"James", true},
    {"Draconia", true}, {"Bowi", false}, {"Thomas", false},
};

class ReflectiveTest : public ProfileTest, public ::testing::WithParamInterface<ReflectiveCase> {};

TEST_P(ReflectiveTest, IsRefusedOnlyToBowiAndThomas) {
    Facade::SetSelectCharacter(GetParam().character, 3);
    // Captured only after the selection, so the name looked for must come from the question
    // itself.
    LogCapture log;
    EXPECT_EQ(Facade::IsCurrentPlayerCanUseReflective(), GetParam().canUse);
    EXPECT_TRUE(log.Contains(GetParam().character));
    EXPECT_EQ(Facade::GetSelectedCharacterId(), 3);
}

INSTANTIATE_TEST_SUITE_P(Characters, ReflectiveTest, ::testing::ValuesIn(kReflectiveCases));

TEST_F(ProfileTest, VolumesAndNotificationsAreStored) {
    Facade::SetMusicVolume(0.8f);
    Facade::SetSoundsVolume(0.25f);
    Facade::SetNotifications(true);
    EXPECT_EQ(Facade::getMusicVolumeValue(), 0.8f);
    EXPECT_EQ(Facade::getSoundsVolumeValue(), 0.25f);
    EXPECT_EQ(Prefs::GetFloat("SoundVolume"), 0.25f);
    EXPECT_EQ(Prefs::GetInt(Keys::Notification), 1);
    Facade::SetNotifications(false);
    EXPECT_TRUE(Prefs::HasKey(Keys::Notification));
    // Switching off stores a 0 and keeps the key; the -1 would show up if the value were gone.
    EXPECT_EQ(Prefs::GetInt(Keys::Notification, -1), 0);
    // The raw write leaves the digest of 0.8 behind, so the volume reads 0 and not the edited 0.9.
    profile_.Store().SetFloat(Keys::MusicVolume, 0.9f);
    EXPECT_EQ(Facade::getMusicVolumeValue(), 0.0f);
}

// Gold goes 20 + 30 - 60 = -10 with no floor at zero. Gems were never written, so adding 4 starts
// from 0.
TEST_F(ProfileTest, CurrenciesGrowAndMayGoBelowZero) {
    Prefs::SetInt(Keys::GoldCoins, 20);
    Facade::IncreaseGoldCoinsBy(30);
    Facade::IncreaseGoldCoinsBy(-60);
    Facade::IncreaseGemsBy(4);
    EXPECT_EQ(Prefs::GetInt(Keys::GoldCoins), -10);
    EXPECT_EQ(Prefs::GetInt(Keys::GemCoins), 4);
}

}  // namespace
}  // namespace hm
