// The level's part of the line a headless run prints at its end: where the player stands,
// the score and bullets, the shots fired, the enemies left (the living ones in the scene, so
// a dead guard is never counted however the positions' counters stand), how the level ended,
// and what its end settled: the stars and gold of a win (0 and 0 on a loss or before the
// end), whether the end panel offers the next level and whether the pause panel is open.
#pragma once

#include "platform/assets/json_fields.hpp"

namespace hm {

// Adds the level's fields to the summary; a run outside a level adds only the outcome "none".
void AddLevelSummary(Json& summary);

}  // namespace hm
