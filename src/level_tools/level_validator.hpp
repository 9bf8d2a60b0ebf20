// The level checker: finds, before anyone plays it, what would stop a level scene from working.
// A level needs a manager with its positions holder, HUD and slow motion below it; a route of
// player positions (each with a cover point and an aim point clear of walls, each but the last
// with something to hide behind, waypoints and guards to clear, the last one empty) shared by
// every character's player node; guards that can die and whose patrol and tracking orders
// index waypoints that exist under the guard; star
// thresholds in order and within reach; and a camera that sees where the player starts and
// each position it follows the player to.
//
// The checks read a loaded scene that has not been woken (nothing has run yet), so they see
// the level exactly as its file describes it. Each problem names the node it is about.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/scene.hpp"

namespace hm {

struct LevelProblem {
    std::string node;     // the node path the problem is about; empty for the level as a whole
    std::string field;    // `component "X" field "y"` when one field is at fault, else empty
    std::string problem;  // what is wrong

    // The report line, shaped like the loader's: `file: node "Level/P1" component
    // "PlayerPositions" field "EnemyCount": the last position must hold no guards, it holds 2`.
    std::string Line(const std::string& file) const;
    bool operator==(const LevelProblem&) const = default;
};

// A name in double quotes, as the lines write node and field names.
std::string Quoted(std::string_view name);

// Every problem of the level, in the order of its parts: manager, route, positions, players,
// guards, stars, camera. Empty when the level can work.
std::vector<LevelProblem> ValidateLevel(const Scene& scene);

// The screen a level is framed for (portrait phone): the camera check projects with it.
inline constexpr float kLevelScreenAspect = 540.0f / 960.0f;

}  // namespace hm
