// The environment choice and the level grids: the port and the forest (opened by stars),
// their progress labels, and level buttons with locks, stars and the sparkling next level.
#include <algorithm>
#include <string>

#include "menu/level_grid.hpp"
#include "menu/main_menu_manager.hpp"
#include "platform/assets/method_registry.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/shine_highlight.hpp"
#include "profile/player_prefs_contoller.hpp"

namespace hm {

HM_REGISTER_METHOD(MainMenuManager, OnPlayClicked)
HM_REGISTER_METHOD(MainMenuManager, OnEnvironementClicked)
HM_REGISTER_METHOD(MainMenuManager, OnLevelClicked)

namespace {

using Axis = MenuSlides::Axis;

constexpr float kEnvironmentShownScale = 0.3f;
// checkPreviewedObject tells the two environment models apart by these tags alone, so the models
// in the scene must carry exactly these strings.
constexpr std::string_view kPortTag = "minimap_port";
constexpr std::string_view kForestTag = "minimap_forest";

// A label that is not set is skipped, so callers pass their fields without a check.
void SetText(const Ref<ui::Text>& label, const std::string& text) {
    if (ui::Text* t = label.Get()) t->text = text;
}

}  // namespace

// --- the level buttons from the level list -------------------------------------------------

void MainMenuManager::BuildLevelButtons() {
    // Must run before InitLevels and before a grid is first shown: it replaces the Levels and
    // TotalLevelsCount that those steps read. An environment without a LevelGrid keeps the values
    // it already has and adds nothing to this list.
    std::vector<int> numbered;  // the built buttons' levels, port first
    // Port before forest matters, because the check below expects one unbroken run of level
    // numbers across both.
    for (LevelsSettings::Envroenemnts* environment : {&levelsSettings.thePort, &levelsSettings.theForest}) {
        Node* list = environment->LevelsList.Get();
        LevelGrid* grid = list ? list->GetComponent<LevelGrid>() : nullptr;
        if (!grid) continue;  // the scene lists its buttons itself
        const std::vector<int> levels = SceneManager::LevelsOfEnvironment(grid->environment);
        // Each built button hands its own level number to OnLevelClicked, while InitGrid works out
        // a button's level from its place in Levels. The two agree only while the numbers run on
        // without a gap.
        environment->Levels = grid->Build(levels, *this, [this](int level) { OnLevelClicked(level); });
        // The grid opens on the page of the next level to play.
        grid->ShowPageOf(PlayerPrefsContoller::GetReachedLevel());
        environment->TotalLevelsCount = static_cast<int>(levels.size());
        numbered.insert(numbered.end(), levels.begin(), levels.end());
    }
    // The grids read a button's locks and stars as level LevelsIdsStarsFrom + its place, the
    // forest's on from the port's: a list that numbers them otherwise is worth a warning.
    for (std::size_t k = 0; k < numbered.size(); ++k)
        if (numbered[k] != levelsSettings.LevelsIdsStarsFrom + static_cast<int>(k)) {
            // With a first level of 1 and ten port levels, place 10 (the forest's first) must hold
            // level 11; a 12 there brings this warning. The grids are still used as built.
            Log::Warning("scenes/index.json: the port's and then the forest's levels should run on from level " +
                         std::to_string(levelsSettings.LevelsIdsStarsFrom) + " without a gap");
            // One gap shifts everything after it, so only the first mismatch is reported.
            break;
        }
}

// --- labels and the forest's lock ----------------------------------------------------------

void MainMenuManager::InitLevels() {
    // The reached level counts on through both environments. With N = 10, F = 8 and R = 13 the
    // port reads 10/10 and the forest min(3, 8) = 3/8; with R = 4 they read 4/10 and 0/8.
    const int N = levelsSettings.thePort.TotalLevelsCount;
    const int F = levelsSettings.theForest.TotalLevelsCount;
    const int R = PlayerPrefsContoller::GetReachedLevel();
    SetText(levelsSettings.thePort.Progress, std::to_string(std::min(R, N)) + "/" + std::to_string(N));
    // Past both environments every forest level is reached: the label reads full, not empty.
    const int forestReached = R > N ? std::min(R - N, F) : 0;
    SetText(levelsSettings.theForest.Progress, std::to_string(forestReached) + "/" + std::to_string(F));
}

// Compares the player's stars with the forest's price: with 20 required, 19 leaves the button dead
// and 20 opens it. The star label is filled in either case.
void MainMenuManager::InitForestEnviroenment() {
    LevelsSettings::Envroenemnts& forest = levelsSettings.theForest;
    const int S = PlayerPrefsContoller::GetCurrentStars();
    SetText(forest.RequiredStart_current, std::to_string(S));
    if (S < forest.requiredStars_amount) {
        if (ui::Button* button = forest.EnviroenemntButton.Get()) button->interactable = false;
    } else {
        OpenForest();
    }
    // DevMode opens the forest whatever the stars say. After a normal opening this repeats the
    // call, which sets the same state again.
    if (DevMode) OpenForest();
}

// Turns the forest from its locked look to its open one. The label and the button come first
// because they don't depend on the model group, whose absence ends the method early.
void MainMenuManager::OpenForest() {
    LevelsSettings::Envroenemnts& forest = levelsSettings.theForest;
    if (Node* label = forest.Requiredlabel.Get()) label->SetActive(false);
    if (ui::Button* button = forest.EnviroenemntButton.Get()) button->interactable = true;
    Node* root = forest.transform.Get();
    if (!root) return;
    if (Node* name = root->Find("UI/Button/name"))
        if (auto* text = name->GetComponent<ui::Text>()) text->text = "Play";
    if (Node* locked = root->Find("UI/Locked")) locked->SetActive(false);
    Node* model = root->Find("Model");
    if (!model) return;
    // The pointer finds models through their colliders, so the forest can be tapped on the set
    // only with this one enabled.
    if (auto* collider = model->GetComponent<BoxCollider>()) collider->SetEnabled(true);
    if (auto* renderer = model->GetComponent<MeshRenderer>()) {
        // The order of the paths is the order of the renderer's materials. A material that fails
        // to load is left out of the list.
        std::vector<Ref<Material>> materials;
        for (const char* path : {"Materials/Common", "Materials/water"})
            if (Material* material = Material::Load(path)) materials.emplace_back(material);
        renderer->SetMaterials(std::move(materials));
    }
}

// --- the environment choice ----------------------------------------------------------------

void MainMenuManager::OnPlayClicked() {
    HideMainMenu();
    DisplayEnvironementMenu();
    PlayMenuClick();
}

// The camera and the back button move by offsets from their rest positions, so
// BackFromEnviroenemntsMenu undoes both with an offset of 0. Setting currentMenu here is what lets
// checkPreviewedObject accept taps.
void MainMenuManager::DisplayEnvironementMenu() {
    slides_.Slide(cameraMovement.camera.Get(), Axis::Z, levelsSettings.CameraZMovevement,
                  levelsSettings.transitionSpeed);
    slides_.Slide(uiComponents.btnBack.Get(), Axis::X, kBackButtonIn, uiComponents.transitionSpeed);
    currentMenu = CurrentMenu::Environement;
    DisplayEnvironement();
}

void MainMenuManager::BackFromEnviroenemntsMenu() {
    slides_.Slide(cameraMovement.camera.Get(), Axis::Z, 0, levelsSettings.transitionSpeed);
    DisplayMainMenu();
    slides_.Slide(uiComponents.btnBack.Get(), Axis::X, 0, uiComponents.transitionSpeed);
    HideEnviroenements();
}

void MainMenuManager::DisplayEnvironement() {
    slides_.Scale(levelsSettings.thePort.transform.Get(), kEnvironmentShownScale, uiComponents.transitionSpeed);
    slides_.Scale(levelsSettings.theForest.transform.Get(), kEnvironmentShownScale, uiComponents.transitionSpeed);
}

void MainMenuManager::HideEnviroenements() {
    slides_.Scale(levelsSettings.thePort.transform.Get(), 0, uiComponents.transitionSpeed);
    slides_.Scale(levelsSettings.theForest.transform.Get(), 0, uiComponents.transitionSpeed);
}

// A tap on a model takes the same path as an environment button: tag to id, 0 for the port and 1
// for the forest. Models with other tags are ignored.
void MainMenuManager::checkPreviewedObject() {
    if (currentMenu != CurrentMenu::Environement) return;
    const Node* model = previewSettings.objectToPreview.Get();
    if (!model) return;
    if (model->CompareTag(kPortTag)) OnEnvironementClicked(0);
    else if (model->CompareTag(kForestTag)) OnEnvironementClicked(1);
}

// currentMenu changes before the models shrink away, so a second tap on a model during that
// transition is dropped by checkPreviewedObject. An id other than 0 or 1 changes no menu and only
// plays the click.
void MainMenuManager::OnEnvironementClicked(int EnviroenemntId) {
    if (EnviroenemntId == 1) {
        currentMenu = CurrentMenu::LevelsForest;
        DisplayForestLevels();
        HideEnviroenements();
    } else if (EnviroenemntId == 0) {
        currentMenu = CurrentMenu::LevelsPort;
        DisplayPortLevels();
        HideEnviroenements();
    }
    PlayMenuClick();
}

// --- the grids -----------------------------------------------------------------------------

void MainMenuManager::DisplayPortLevels() {
    // Locks and stars are filled in on the first opening only; later openings slide in the same
    // grid. DisplayForestLevels works the same way with its own flag.
    if (!portLevelsInited) {
        InitThePortLevels();
        portLevelsInited = true;
    }
    SlideLevelListIn(levelsSettings.thePort.LevelsList.Get());
}

// Offset 0 is the list's rest below the screen. The list stays active there.
void MainMenuManager::HidePortLevels() {
    slides_.Slide(levelsSettings.thePort.LevelsList.Get(), Axis::Y, 0, uiComponents.transitionSpeed);
}

void MainMenuManager::DisplayForestLevels() {
    if (!forestLevelsInited) {
        InitTheForestLevels();
        forestLevelsInited = true;
    }
    SlideLevelListIn(levelsSettings.theForest.LevelsList.Get());
}

void MainMenuManager::HideforestLevels() {
    slides_.Slide(levelsSettings.theForest.LevelsList.Get(), Axis::Y, 0, uiComponents.transitionSpeed);
}

void MainMenuManager::SlideLevelListIn(Node* list) {
    // Activated before the slide, so a list that was inactive is visible while it moves up.
    if (list) list->SetActive(true);
    slides_.Slide(list, Axis::Y, kPanelIn, uiComponents.transitionSpeed);
}

void MainMenuManager::InitThePortLevels() { InitGrid(levelsSettings.thePort.Levels, levelsSettings.LevelsIdsStarsFrom); }

// The forest's numbering follows the port's button count, not TotalLevelsCount: with a first level
// of 1 and ten port buttons, its first button is level 11.
void MainMenuManager::InitTheForestLevels() {
    const int portButtons = static_cast<int>(levelsSettings.thePort.Levels.size());
    InitGrid(levelsSettings.theForest.Levels, levelsSettings.LevelsIdsStarsFrom + portButtons);
}

// Gives the button at place k the level firstLevel + k. With firstLevel 1 and R = 5, places 0 to 4
// open, place 4 gets the highlight, and place 5 (level 6) stays locked unless DevMode is on.
void MainMenuManager::InitGrid(const std::vector<Ref<Node>>& buttons, int firstLevel) {
    const int R = PlayerPrefsContoller::GetReachedLevel();
    for (std::size_t k = 0; k < buttons.size(); ++k) {
        Node* button = buttons[k].Get();
        // An empty entry is skipped but still uses up its number, so the buttons after it keep
        // their levels.
        if (!button) continue;
        const int L = firstLevel + static_cast<int>(k);
        auto* clickable = button->GetComponent<ui::Button>();
        Node* locked = button->FindChild("Locked");
        const bool open = L <= R || DevMode;
        if (clickable) clickable->interactable = open;
        if (locked) locked->SetActive(!open);
        if (!open) continue;
        ShowStars(*button, L);
        // DevMode opens later levels too, but the sparkle stays on the reached level alone.
        if (L == R) AddHighlight(*button);
    }
}

void MainMenuManager::ShowStars(Node& button, int level) {
    Node* stars = button.FindChild("Stars");
    if (!stars) return;
    const int s = PlayerPrefsContoller::GetLevelStars(level);
    std::vector<ui::Image*> images = stars->GetComponentsInChildren<ui::Image>();
    // Enables the first s star images and leaves the others as they are; the second bound covers a
    // stored count larger than the number of images.
    for (int i = 0; i < s && i < static_cast<int>(images.size()); ++i) images[static_cast<std::size_t>(i)]->SetEnabled(true);
}

void MainMenuManager::AddHighlight(Node& button) {
    // An existing highlight is reused, so a button never gets a second one from here.
    auto* shine = button.GetComponent<ui::ShineHighlight>();
    if (!shine) shine = button.AddComponent<ui::ShineHighlight>();
    if (!shine || !shine->Play()) Log::Info("Error is here.");
}

void MainMenuManager::OnLevelClicked(int LevelID) {
    PlayMenuClick();
    // The level number is passed on unchanged as the scene to load, so level numbers and scene
    // numbers must match.
    SceneManager::LoadScene(LevelID);
}

}  // namespace hm
