// Aiming along the game's own preview paths: the probe of a decision point records where each
// guard's head is every frame and the path of every shot shape at every degree of aim (a fan);
// an aim is the degree whose path meets a head where the head will be when the bullet gets
// there. A shortcut to good candidates only: every candidate is still played by the game.
#pragma once

#include <vector>

#include "solver/level_run.hpp"
#include "solver/shot.hpp"

namespace hm::solver {

// Bullets fly 40 m/s straight or bouncing, 30 m/s curving (settings/projectile_movement.json):
// the lead of an aim at a walking guard; the game's run has the last word.
constexpr float kBulletMetresPerFrame = 40.0f / 60.0f;
constexpr float kCurvedMetresPerFrame = 30.0f / 60.0f;
// A preview path passing this near a head's centre is worth playing.
constexpr float kReachOfAHead = 0.6f;

// An angle in [0, 360).
float Wrap(float degrees);

// How near a bullet leaving `release` frames after the decision point along `path` (x, z pairs)
// comes to a guard's head, whose record `track` holds x, y, z for each frame from the decision
// point on (NaN once dead): at each segment, the head where it is when the bullet gets there.
float PathMiss(const std::vector<float>& path, const std::vector<float>& track, long release, float metresPerFrame);

// Sets `shot.angleDegrees` to the aim, between the fan's degrees, whose path of the shot's shape
// meets the heads of all these guards (two for a super shot through both) as the bullet
// arrives; false, leaving the shot as it was, when no degree comes within a head's reach of each.
bool AimAlongFan(const RunResult& probe, const std::vector<int>& guards, long release, Shot& shot);

// The guards still standing at the decision point, by their place in the probe's record.
std::vector<int> LivingGuards(const RunResult& probe);

}  // namespace hm::solver
