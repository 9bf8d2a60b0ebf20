// LevelSelect: the main menu's environments and level grids, the helper MainMenuManager hands
// its environment and level handlers to. The port and the forest (opened by stars, or by
// DevMode) stand as two miniatures the camera glides up to; each has a progress label and a
// grid of level buttons (built from the level list when the scene leaves that to a LevelGrid)
// showing locks, stars and the sparkling next level; a button loads its level. It works on the
// menu's own fields (levelsSettings, uiComponents, cameraMovement, currentMenu), which stay
// the scene's keys.
//
// The odd spellings (`Environement`, `Enviroenemnt`) are fixed names of the game's files and wired
// calls: never correct them (docs/architecture.md, "Names that look misspelt").
#pragma once

#include <vector>

#include "platform/core/node.hpp"

namespace hm {

class MainMenuManager;

class LevelSelect {
public:
    explicit LevelSelect(MainMenuManager& menu) : menu_(menu) {}

    // Builds the grids' buttons from the level list when the scene leaves them to it.
    void BuildLevelButtons();
    void InitLevels();
    void InitForestEnviroenment();

    void OnPlayClicked();
    void DisplayEnvironementMenu();
    void BackFromEnviroenemntsMenu();
    void DisplayEnvironement();
    void HideEnviroenements();
    void checkPreviewedObject();
    void OnEnvironementClicked(int EnviroenemntId);

    void DisplayPortLevels();
    void HidePortLevels();
    void DisplayForestLevels();
    void HideforestLevels();
    void InitThePortLevels();
    void InitTheForestLevels();
    void OnLevelClicked(int LevelID);

private:
    void OpenForest();
    void InitGrid(const std::vector<Ref<Node>>& buttons, int firstLevel);
    void SlideLevelListIn(Node* list);
    void ShowStars(Node& button, int level);
    void AddHighlight(Node& button);

    MainMenuManager& menu_;
};

}  // namespace hm
