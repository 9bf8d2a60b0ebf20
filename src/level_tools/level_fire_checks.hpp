// The level checker's part for shots: a guard no shot of any shape can reach from any
// position cannot be killed, and a position from which no shot reaches any guard is never
// left. The shots are the game's own aim preview (straight, bouncing, curving either way) at
// every half degree from each position's aim point, against the level's walls and mirrors;
// a guard is reached when a path passes its head anywhere along its patrol.
#pragma once

#include <vector>

#include "level_tools/level_validator.hpp"

namespace hm {

class PlayerPositions;

std::vector<LevelProblem> CheckLinesOfFire(const Scene& scene, const std::vector<const PlayerPositions*>& route);

}  // namespace hm
