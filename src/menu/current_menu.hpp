// CurrentMenu: which menu of the main menu is showing. The first three are the preview
// states, the only ones in which the pointer reaches the 3D models.
//
// The odd spellings (`Environement`) are fixed names of the game's files and wired calls: never
// correct them (docs/architecture.md, "Names that look misspelt").
#pragma once

namespace hm {

enum class CurrentMenu : int {
    Main = 0,           // the main screen
    Character = 1,      // the character browser
    Environement = 2,   // the choice of environment
    LevelsPort = 3,     // the port's level grid
    LevelsForest = 4,   // the forest's level grid
    shop = 5,           // the bullet shop
    Settings = 6,       // the settings panel
    progress = 7,       // the star rewards panel
    reviewMessage = 8,  // the review request over the main screen
};

// The state's name as the code spells it ("Main", "Environement", "shop").
const char* CurrentMenuName(CurrentMenu menu);

// Main, Character and Environement.
constexpr bool IsPreviewState(CurrentMenu menu) {
    return menu == CurrentMenu::Main || menu == CurrentMenu::Character || menu == CurrentMenu::Environement;
}

}  // namespace hm
