// The arithmetic of a level's end: the final score with the bonus for bullets left over,
// the stars it earns, the gold it pays and whether the end panel offers the next level.
#pragma once

namespace hm::LevelScore {

// score + remainingBullets × pointsPerBullet, held within the int range (level data far
// out of range saturates instead of wrapping).
int FinalScore(int score, int remainingBullets, int pointsPerBullet);

// 1 below twoStarsScore, 2 from it, 3 from threeStarsScore.
int Stars(int finalScore, int twoStarsScore, int threeStarsScore);

// finalScore / 150 below 450 points, half of that from 450 upwards (so 449 pays 2 and 450
// pays 1). A win never costs gold: a negative score pays 0.
int GoldReward(int finalScore);

struct LevelLimits {
    int MaxLevels = 0;        // levels numbered below it can offer a next level
    int MaxPortLevels = 0;    // the number of the last port level
    int MaxForestLevels = 0;  // forest levels numbered below it offer a next level
};

// Whether winning `level` offers the next one. The last port level needs every port level
// at three stars: `starsWithThisWin` is the profile's total with this win's stars counted.
bool OffersNextLevel(int level, const LevelLimits& limits, int starsWithThisWin);

}  // namespace hm::LevelScore
