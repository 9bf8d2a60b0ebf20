// The arithmetic of a level's end: the bullet bonus, the star thresholds at their edges, the
// gold table at its edges, and the next-level rule of the two environments.
#include "hud/level_score.hpp"

#include <gtest/gtest.h>

#include <climits>

namespace hm {
namespace {

TEST(LevelScore, BulletsLeftAddTheirPointsToTheScoreWhateverItsSign) {
    EXPECT_EQ(LevelScore::FinalScore(20, 3, 100), 320);
    EXPECT_EQ(LevelScore::FinalScore(-500, 3, 100), -200);
    EXPECT_EQ(LevelScore::FinalScore(70, 0, 100), 70);
    // Level data far out of range saturates instead of wrapping round to the other sign.
    EXPECT_EQ(LevelScore::FinalScore(INT_MAX - 10, 5, 100), INT_MAX);
    EXPECT_EQ(LevelScore::FinalScore(0, INT_MAX, INT_MAX), INT_MAX);
    EXPECT_EQ(LevelScore::FinalScore(INT_MIN + 10, 5, -100), INT_MIN);
}

TEST(LevelScore, StarsChangeExactlyAtTheThresholds) {
    struct Case {
        int score, stars;
    };
    // Two stars from 250, three from 400.
    for (const Case c : {Case{-100, 1}, {0, 1}, {249, 1}, {250, 2}, {399, 2}, {400, 3}, {100000, 3}})
        EXPECT_EQ(LevelScore::Stars(c.score, 250, 400), c.stars) << c.score;
}

TEST(LevelScore, GoldIsAPointPer150BelowFourHundredAndFiftyAndHalfThatFromThere) {
    struct Case {
        int score, gold;
    };
    for (const Case c : {Case{0, 0}, {149, 0}, {150, 1}, {299, 1}, {300, 2}, {449, 2}, {450, 1}, {599, 1}, {600, 2},
                         {899, 2}, {900, 3}, {1199, 3}, {1200, 4}})
        EXPECT_EQ(LevelScore::GoldReward(c.score), c.gold) << c.score;
}

TEST(LevelScore, ANegativeScorePaysNothingRatherThanTakingGold) {
    for (int score : {-1, -149, -200, -100000, INT_MIN}) EXPECT_EQ(LevelScore::GoldReward(score), 0) << score;
}

TEST(LevelScore, TheNextLevelIsOfferedInsideEachEnvironmentAndOnToTheForestWithEveryPortStar) {
    // Port levels 1 to 10, forest levels 11 to 19, 20 levels in all.
    const LevelScore::LevelLimits limits{20, 10, 20};
    struct Case {
        const char* what;
        int level, stars;
        bool offered;
    };
    const Case cases[] = {
        {"a port level", 3, 0, true},
        {"the port level before the last", 9, 0, true},
        {"the last port level without every star", 10, 29, false},
        {"the last port level with every star", 10, 30, true},
        {"the first forest level", 11, 0, true},
        {"the last forest level", 19, 0, true},
        {"the last level", 20, 60, false},
        {"past the last level", 25, 60, false},
    };
    for (const Case& c : cases) EXPECT_EQ(LevelScore::OffersNextLevel(c.level, limits, c.stars), c.offered) << c.what;

    // Forest levels numbered from MaxForestLevels up offer nothing, below MaxLevels or not.
    EXPECT_FALSE(LevelScore::OffersNextLevel(15, {20, 10, 15}, 0));
    EXPECT_TRUE(LevelScore::OffersNextLevel(14, {20, 10, 15}, 0));
}

}  // namespace
}  // namespace hm
