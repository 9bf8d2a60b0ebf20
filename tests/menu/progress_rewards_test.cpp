// The progress rewards: the star count and the bar (stars × 100 / 90), the rewards whose
// threshold the stars reach become collectable, a collected reward pays once and stays
// collected across launches.
#include <gtest/gtest.h>

#include <limits>

#include "menu/shop_test_scene.hpp"
#include "profile/zorvik_player_prefs.hpp"

namespace hm {
namespace {

using Keys = PlayerPrefsKeys;
using testing::ShopMenuTest;

// The tests call the manager's collect handler directly and read the outcome from the scene and
// the profile, so they also reach rewards whose buttons are locked.
class ProgressRewardsTest : public ShopMenuTest {
protected:
    // The scene creates each reward button with interactable false, so true here means the menu
    // itself opened it.
    bool Collectable(int i) { return ButtonAt("Canvas/ProgressPanel/Reward" + std::to_string(i)).interactable; }
    bool CollectedMark(int i) { return Active("Canvas/ProgressPanel/Reward" + std::to_string(i) + "/collected"); }
};

TEST_F(ProgressRewardsTest, TheBarReadsTheStarsAsAShareOfNinety) {
    struct Case {
        int levels, starsEach, bar;
    };
    // The bar is stars × 100 / 90: 15 levels of 3 stars make 45, which gives 50, and 30 levels
    // make 90, which gives 100. The last case lowers the reached level to 1 and rewrites level 1
    // alone.
    for (const Case c : {Case{15, 3, 50}, Case{30, 3, 100}, Case{1, 0, 0}}) {
        KnownPlayer();
        StarsInLevels(c.levels, c.starsEach);
        StartShopMenu();
        const int stars = c.levels * c.starsEach;
        EXPECT_EQ(TextAt("Canvas/ProgressPanel/CurrentStars"), std::to_string(stars));
        EXPECT_FLOAT_EQ(SliderAt("Canvas/ProgressPanel/Bar").value(), static_cast<float>(c.bar)) << stars << " stars";
    }
    // 89 stars: whole-number division gives 98.
    KnownPlayer();
    StarsInLevels(30, 3);
    // This must follow StarsInLevels, which would otherwise write 3 back into level 30. The total
    // is 90 - 1 = 89, and 8900 / 90 = 98.9 loses its fraction.
    ZorvikPlayerPrefs::SetInt(PlayerPrefsContoller::LevelStarsKey(30), 2);
    StartShopMenu();
    EXPECT_EQ(TextAt("Canvas/ProgressPanel/CurrentStars"), "89");
    EXPECT_FLOAT_EQ(SliderAt("Canvas/ProgressPanel/Bar").value(), 98);
}

TEST_F(ProgressRewardsTest, FortyFiveStarsOpenTheRewardsUpToFortyFiveAndACollectedOneStaysCollectedAfterARelaunch) {
    KnownPlayer();
    // 15 levels of 3 stars give exactly 45, so reward 2 sits on its threshold and must open, while
    // reward 3 needs 60.
    StarsInLevels(15, 3);
    StartShopMenu();
    EXPECT_TRUE(Collectable(0));
    EXPECT_TRUE(Collectable(1));
    EXPECT_TRUE(Collectable(2));
    EXPECT_FALSE(Collectable(3)) << "60 stars stay locked";

    const int gems = ZorvikPlayerPrefs::GetInt(Keys::GemCoins);
    menu().OnCollectProgressReward(1);
    EXPECT_EQ(ZorvikPlayerPrefs::GetInt(Keys::GemCoins), gems + 5);
    EXPECT_EQ(ZorvikPlayerPrefs::GetInt("collected_progress_reward_1"), 1);
    EXPECT_FALSE(Collectable(1));
    EXPECT_TRUE(CollectedMark(1));
    // The profile changes at once, but the label animates to the new balance, so it is read only
    // after the menu settles.
    Settle();
    EXPECT_EQ(TextAt("Canvas/Gems"), std::to_string(gems + 5));

    // The button is already locked here, so the direct call shows that the handler itself refuses
    // a second payment.
    menu().OnCollectProgressReward(1);
    EXPECT_EQ(ZorvikPlayerPrefs::GetInt(Keys::GemCoins), gems + 5) << "a reward is taken once";

    // The next launch of the menu: collected, not collectable.
    StartShopMenu();
    EXPECT_TRUE(CollectedMark(1));
    EXPECT_FALSE(Collectable(1));
    EXPECT_TRUE(Collectable(0));
    EXPECT_FALSE(CollectedMark(0));
    menu().OnCollectProgressReward(1);
    EXPECT_EQ(ZorvikPlayerPrefs::GetInt(Keys::GemCoins), gems + 5) << "nor twice across launches";
}

TEST_F(ProgressRewardsTest, EachRewardLandsInItsKey) {
    KnownPlayer();
    StarsInLevels(30, 3);
    StartShopMenu();
    const int silenced = ZorvikPlayerPrefs::GetInt(Keys::SilenceShoots);
    const int gold = ZorvikPlayerPrefs::GetInt(Keys::GoldCoins);
    const int super = ZorvikPlayerPrefs::GetInt(Keys::SuperShoot);
    for (int i = 0; i < 4; ++i) menu().OnCollectProgressReward(i);
    // Both calls lie just outside the ids 0 to 3 and must leave the totals checked below as the
    // four valid rewards made them.
    menu().OnCollectProgressReward(4);  // no such entry
    menu().OnCollectProgressReward(-1);
    EXPECT_EQ(ZorvikPlayerPrefs::GetInt(Keys::SilenceShoots), silenced + 2);
    EXPECT_EQ(ZorvikPlayerPrefs::GetInt(Keys::GoldCoins), gold + 200);
    EXPECT_EQ(ZorvikPlayerPrefs::GetInt(Keys::SuperShoot), super + 3);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ZorvikPlayerPrefs::GetInt("collected_progress_reward_" + std::to_string(i)), 1);
}

TEST_F(ProgressRewardsTest, ARewardOnTopOfAFullPurseStopsAtTheLargestBalance) {
    KnownPlayer();
    StarsInLevels(15, 3);
    // Adding 200 to a balance 5 below the maximum would overflow a signed int, so the sum has to
    // be capped. Only 5 of the 200 fit, yet the reward still counts as collected.
    ZorvikPlayerPrefs::SetInt(Keys::GoldCoins, std::numeric_limits<int>::max() - 5);
    StartShopMenu();
    menu().OnCollectProgressReward(2);  // 200 gold
    EXPECT_EQ(ZorvikPlayerPrefs::GetInt(Keys::GoldCoins), std::numeric_limits<int>::max());
    EXPECT_EQ(ZorvikPlayerPrefs::GetInt("collected_progress_reward_2"), 1);
}

}  // namespace
}  // namespace hm
