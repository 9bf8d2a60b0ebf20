// The level checker's part for the world the characters move in: what the props and the
// ground do to a level that the other checks, reading each part alone, cannot see.
//   Guards: one standing inside a wall, closed in by walls (no bullet can fly in), standing or
//   walking over nothing (the water), walking its patrol into a wall, or allowed to move with
//   no patrol order.
//   Positions: a cover or aim point over nothing or closed in by walls, a run to the next
//   position through a wall, or a run whose last waypoint is far from the next cover point
//   (the camera stops following at the last waypoint, and the walk on from there is unseen).
//   Mirrors: a mirror pane whose collider is missing, on another layer than the reflective
//   one, or of no size, so a bounce shown on the screen would not happen.
#pragma once

#include <vector>

#include "level_tools/level_validator.hpp"

namespace hm {

class PlayerPositions;

std::vector<LevelProblem> CheckWorld(const Scene& scene, const std::vector<const PlayerPositions*>& route);

// How far the run's last waypoint may be from the next position's cover point.
inline constexpr float kMaxWalkFromLastWaypoint = 4.0f;

}  // namespace hm
