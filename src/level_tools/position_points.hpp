// The points a player position will use once the level starts, read from a level that has
// not started: the designer's assigned points, or the children found by name — the cover
// point, the aim point and the run's waypoints (the Waypoints node first, then its active
// descendants depth first), as PlayerPositions collects them at its start.
#pragma once

#include <vector>

#include "player/player_positions.hpp"

namespace hm {

const Node* CoverPointOf(const PlayerPositions& position);
const Node* AimPointOf(const PlayerPositions& position);
std::vector<const Node*> RunWaypointsOf(const PlayerPositions& position);

}  // namespace hm
