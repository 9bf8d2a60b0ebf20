// Opening the player's profile when the game starts and closing it when it ends: a start-up
// and a shut-down hook of the shell (src/startup/game_startup.cpp).
#pragma once

#include <string>

namespace hm {

struct CommandLine;

// Reads the profile keys from the asset folder, opens the profile (--profile, else the
// default path) and installs it for ZorvikPlayerPrefs. A fresh profile started outside the
// main menu (a level launched directly) gets its first-run defaults now, so the level finds
// its selected character; one started in the menu keeps them for the facade, so the
// first-run check still sends the player to the guide. Never stops the start: returns "".
std::string OpenProfileForRun(const CommandLine& options);
// Uninstalls and closes the profile opened by OpenProfileForRun.
void CloseProfileForRun();

}  // namespace hm
