/*
 * Holds the arithmetic of a finished level as functions of their arguments alone, with no state
 * kept between calls. The total is worked out first, and the stars and the gold are both read from
 * it.
 */
#include "hud/level_score.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace hm::LevelScore {

int FinalScore(int score, int remainingBullets, int pointsPerBullet) {
    // The sum is taken in 64 bits because the product of two ints can leave the int range before
    // the clamp sees it.
    const std::int64_t total = std::int64_t{score} + std::int64_t{remainingBullets} * std::int64_t{pointsPerBullet};
    return static_cast<int>(std::clamp<std::int64_t>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int Stars(int finalScore, int twoStarsScore, int threeStarsScore) {
    if (finalScore >= threeStarsScore) return 3;
    if (finalScore >= twoStarsScore) return 2;
    return 1;
}

int GoldReward(int finalScore) {
    if (finalScore <= 0) return 0;
    const int gold = finalScore / 150;
    // Both divisions drop the remainder: 899 points give 5, then 2.
    return finalScore >= 450 ? gold / 2 : gold;
}

bool OffersNextLevel(int level, const LevelLimits& limits, int starsWithThisWin) {
    if (level >= limits.MaxLevels) return false;
    if (level < limits.MaxPortLevels) return true;
    // 64 bits: a designer's MaxPortLevels cannot overflow the product.
    if (level == limits.MaxPortLevels) return std::int64_t{starsWithThisWin} >= 3 * std::int64_t{limits.MaxPortLevels};
    return level < limits.MaxForestLevels;
}

}  // namespace hm::LevelScore
