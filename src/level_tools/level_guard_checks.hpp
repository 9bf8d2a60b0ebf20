// The level checker's part for guards: a guard walks to positions[positionsOrder[k]] on patrol
// and to trackingPositions[trackingPositionsOrder[k]] once alerted, so every entry of an order
// must index a waypoint, and every waypoint must exist and lie under the guard's own holder
// ("Positions", "TrackingPositions"): the holders move to the level's route holder when the
// level starts and are removed when the guard dies, so a waypoint elsewhere would walk with
// the guard (never reached) or vanish with another guard. And a guard must be killable: health
// to lose and a head zone for the bullets to hit.
#pragma once

#include <vector>

#include "level_tools/level_validator.hpp"

namespace hm {

std::vector<LevelProblem> CheckGuards(const Scene& scene);

}  // namespace hm
