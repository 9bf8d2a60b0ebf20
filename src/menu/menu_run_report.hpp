// The menu's part of a run's report: in the summary line the menu showing and the balances;
// in the dump the state of every level button (locked, interactable, stars shown, sparkling).
// --dev of the command line reaches the menu from here too.
#pragma once

#include <string>

#include "platform/assets/json_fields.hpp"

namespace hm {

class Scene;
struct CommandLine;

// The summary's "menu", "gold" and "gems" while a main menu runs.
void AddMenuSummary(Json& summary);
// The dump's "level_buttons" of the scene's live menu.
void AddLevelButtons(const Scene& scene, Json& dump);
// The start-up hook that hands --dev to the menu; never stops the start.
std::string TakeDevMode(const CommandLine& options);

}  // namespace hm
