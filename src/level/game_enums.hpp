// The game-wide enumerations, 32-bit signed with fixed values (profiles and scenes store them).
//
// The odd spellings (`PisitionsDirection`) are fixed names of the game's files and wired calls:
// never correct them (docs/architecture.md, "Names that look misspelt").
#pragma once

#include <cstdint>

namespace hm {

// The player's state machine.
enum class PlayerState : std::int32_t { Cover = 0, Pick = 1, ChangingPositions = 2, Surrender = 3 };

// The enemy's state machine.
enum class EnemyState : std::int32_t { Idle = 0, Walk = 1, IdleCombat = 2, WalkCombat = 3, CatchingPlayer = 4, Dead = 5 };

// The body part a projectile is allowed to hit.
enum class EnemyParts : std::int32_t { Body = 0, Head = 1 };

// The shape of the aimed path.
enum class TrajectoryType : std::int32_t { Linear = 0, Curved = 1, Reflective = 2 };

// The side a curved path bends towards, seen from above with the aim pointing away.
enum class TrajectoryCurveDirection : std::int32_t { Left = 0, Right = 1 };

// A designer attribute of a player position; no behaviour depends on it.
enum class PisitionsDirection : std::int32_t { Left = 0, Right = 1 };

// Whether play runs or the pause panel is open.
enum class GameState : std::int32_t { InMenu = 0, InGame = 1 };

}  // namespace hm
