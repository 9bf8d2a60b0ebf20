/*
 * Runs the two environments of the main menu, from their progress labels and the forest's star
 * lock to the grids of level buttons. The menu calls in at its start to build buttons and fill
 * labels, then on taps and the back key, and the methods move the view by asking the menu's slides
 * for offsets and scales. They keep no state of their own: the fields, the current menu and the
 * flags that say a grid is filled all belong to the menu. Buttons have to be built before the
 * labels are written or a grid is filled, because both count what the build stored.
 */
#include "menu/level_select.hpp"

#include <algorithm>
#include <string>

#include "menu/level_grid.hpp"
#include "menu/main_menu_manager.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/shine_highlight.hpp"
#include "profile/player_prefs_contoller.hpp"

namespace hm {
namespace {

using Axis = MenuSlides::Axis;

// The scale a miniature grows to when shown; hiding takes it to 0, so both values are absolute
// scales and not factors of the present size.
constexpr float kEnvironmentShownScale = 0.3f;
// The tags checkPreviewedObject compares the tapped model with, so each has to match the tag its
// model carries in the scene.
constexpr std::string_view kPortTag = "minimap_port";
constexpr std::string_view kForestTag = "minimap_forest";

// A label that is not wired is skipped, so callers need no null check of their own.
void SetText(const Ref<ui::Text>& label, const std::string& text) {
    if (ui::Text* t = label.Get()) t->text = text;
}

}  // namespace

// --- the level buttons from the level list -------------------------------------------------

void LevelSelect::BuildLevelButtons() {
    // Levels and TotalLevelsCount are replaced only for an environment whose list carries a
    // LevelGrid; otherwise the scene's own values stay and the environment is left out of the
    // numbering check below.
    auto& settings = menu_.levelsSettings;
    std::vector<int> numbered;  // the built buttons' levels, port first
    for (MainMenuManager::LevelsSettings::Envroenemnts* environment : {&settings.thePort, &settings.theForest}) {
        Node* list = environment->LevelsList.Get();
        LevelGrid* grid = list ? list->GetComponent<LevelGrid>() : nullptr;
        if (!grid) continue;  // the scene lists its buttons itself
        const std::vector<int> levels = SceneManager::LevelsOfEnvironment(grid->environment);
        // The click callback goes through the menu's own handler, the same one registered for the
        // scene's buttons, so both kinds of button take one path. It captures this, so the helper
        // has to outlive the built buttons.
        environment->Levels = grid->Build(levels, menu_, [this](int level) { menu_.OnLevelClicked(level); });
        environment->TotalLevelsCount = static_cast<int>(levels.size());
        numbered.insert(numbered.end(), levels.begin(), levels.end());
    }
    // The grids read a button's locks and stars as level LevelsIdsStarsFrom + its place, the
    // forest's on from the port's: a list that numbers them otherwise is worth a warning.
    for (std::size_t k = 0; k < numbered.size(); ++k)
        if (numbered[k] != settings.LevelsIdsStarsFrom + static_cast<int>(k)) {
            // One warning is enough: after the first gap the later places would mostly differ too.
            // With a start of 1 and the levels 1, 2, 4, the third place expects 3 and stops the
            // loop.
            Log::Warning("scenes/index.json: the port's and then the forest's levels should run on from level " +
                         std::to_string(settings.LevelsIdsStarsFrom) + " without a gap");
            break;
        }
}

// --- labels and the forest's lock ----------------------------------------------------------

void LevelSelect::InitLevels() {
    auto& settings = menu_.levelsSettings;
    // The reached level counts through the port first and then into the forest. With 10 port and 8
    // forest levels, reaching level 12 gives 10/10 and 2/8, while reaching level 4 gives 4/10 and
    // 0/8.
    const int N = settings.thePort.TotalLevelsCount;
    const int F = settings.theForest.TotalLevelsCount;
    const int R = PlayerPrefsContoller::GetReachedLevel();
    SetText(settings.thePort.Progress, std::to_string(std::min(R, N)) + "/" + std::to_string(N));
    // Past both environments every forest level is reached: the label reads full, not empty.
    const int forestReached = R > N ? std::min(R - N, F) : 0;
    SetText(settings.theForest.Progress, std::to_string(forestReached) + "/" + std::to_string(F));
}

void LevelSelect::InitForestEnviroenment() {
    auto& settings = menu_.levelsSettings;
    MainMenuManager::LevelsSettings::Envroenemnts& forest = settings.theForest;
    const int S = PlayerPrefsContoller::GetCurrentStars();
    SetText(forest.RequiredStart_current, std::to_string(S));
    // Having exactly the required number of stars already opens the forest, since only a smaller
    // number keeps the button locked.
    if (S < forest.requiredStars_amount) {
        if (ui::Button* button = forest.EnviroenemntButton.Get()) button->interactable = false;
    } else {
        OpenForest();
    }
    // DevMode opens the forest whatever the stars say. When the stars suffice as well, OpenForest
    // runs a second time and sets the same values again.
    if (menu_.DevMode) OpenForest();
}

void LevelSelect::OpenForest() {
    auto& settings = menu_.levelsSettings;
    MainMenuManager::LevelsSettings::Envroenemnts& forest = settings.theForest;
    if (Node* label = forest.Requiredlabel.Get()) label->SetActive(false);
    if (ui::Button* button = forest.EnviroenemntButton.Get()) button->interactable = true;
    // The parts below are looked up by path under the forest's node, so renaming a child in the
    // scene makes its step drop out silently. The label and button above have references of their
    // own and are handled even without this node.
    Node* root = forest.transform.Get();
    if (!root) return;
    if (Node* name = root->Find("UI/Button/name"))
        if (auto* text = name->GetComponent<ui::Text>()) text->text = "Play";
    if (Node* locked = root->Find("UI/Locked")) locked->SetActive(false);
    Node* model = root->Find("Model");
    if (!model) return;
    // Presses on the miniature are found by a ray cast in MainMenuManager::Update, which needs the
    // model's collider to be on.
    if (auto* collider = model->GetComponent<BoxCollider>()) collider->SetEnabled(true);
    if (auto* renderer = model->GetComponent<MeshRenderer>()) {
        std::vector<Ref<Material>> materials;
        for (const char* path : {"Materials/Common", "Materials/water"})
            if (Material* material = Material::Load(path)) materials.emplace_back(material);
        renderer->SetMaterials(std::move(materials));
    }
}

// --- the environment choice ----------------------------------------------------------------

void LevelSelect::OnPlayClicked() {
    // Hiding the main screen does not change currentMenu; DisplayEnvironementMenu sets it, so the
    // two calls belong together.
    menu_.HideMainMenu();
    DisplayEnvironementMenu();
    menu_.PlayMenuClick();
}

void LevelSelect::DisplayEnvironementMenu() {
    auto& overlay = menu_.uiComponents;
    auto& settings = menu_.levelsSettings;
    auto& slides = menu_.slides_;
    slides.Slide(menu_.cameraMovement.camera.Get(), Axis::Z, settings.CameraZMovevement,
                  settings.transitionSpeed);
    slides.Slide(overlay.btnBack.Get(), Axis::X, MainMenuManager::kBackButtonIn, overlay.transitionSpeed);
    menu_.currentMenu = CurrentMenu::Environement;
    DisplayEnvironement();
}

void LevelSelect::BackFromEnviroenemntsMenu() {
    auto& overlay = menu_.uiComponents;
    auto& settings = menu_.levelsSettings;
    auto& slides = menu_.slides_;
    slides.Slide(menu_.cameraMovement.camera.Get(), Axis::Z, 0, settings.transitionSpeed);
    // This also sets currentMenu back to Main, so the back key then acts for the main screen.
    menu_.DisplayMainMenu();
    slides.Slide(overlay.btnBack.Get(), Axis::X, 0, overlay.transitionSpeed);
    HideEnviroenements();
}

void LevelSelect::DisplayEnvironement() {
    auto& overlay = menu_.uiComponents;
    auto& settings = menu_.levelsSettings;
    auto& slides = menu_.slides_;
    slides.Scale(settings.thePort.transform.Get(), kEnvironmentShownScale, overlay.transitionSpeed);
    slides.Scale(settings.theForest.transform.Get(), kEnvironmentShownScale, overlay.transitionSpeed);
}

void LevelSelect::HideEnviroenements() {
    auto& overlay = menu_.uiComponents;
    auto& settings = menu_.levelsSettings;
    auto& slides = menu_.slides_;
    slides.Scale(settings.thePort.transform.Get(), 0, overlay.transitionSpeed);
    slides.Scale(settings.theForest.transform.Get(), 0, overlay.transitionSpeed);
}

void LevelSelect::checkPreviewedObject() {
    // The menu calls this for a tap in any preview state, so taps made outside the environment
    // choice have to be dropped here.
    if (menu_.currentMenu != CurrentMenu::Environement) return;
    const Node* model = menu_.previewSettings.objectToPreview.Get();
    if (!model) return;
    if (model->CompareTag(kPortTag)) OnEnvironementClicked(0);
    else if (model->CompareTag(kForestTag)) OnEnvironementClicked(1);
}

// 0 is the port and 1 the forest. Any other id changes no menu and only plays the click.
void LevelSelect::OnEnvironementClicked(int EnviroenemntId) {
    if (EnviroenemntId == 1) {
        menu_.currentMenu = CurrentMenu::LevelsForest;
        DisplayForestLevels();
        HideEnviroenements();
    } else if (EnviroenemntId == 0) {
        menu_.currentMenu = CurrentMenu::LevelsPort;
        DisplayPortLevels();
        HideEnviroenements();
    }
    menu_.PlayMenuClick();
}

// --- the grids -----------------------------------------------------------------------------

void LevelSelect::DisplayPortLevels() {
    auto& settings = menu_.levelsSettings;
    // The grid is filled on first showing only; later showings keep its locks and stars as they
    // were set then.
    if (!menu_.portLevelsInited) {
        InitThePortLevels();
        menu_.portLevelsInited = true;
    }
    SlideLevelListIn(settings.thePort.LevelsList.Get());
}

void LevelSelect::HidePortLevels() {
    auto& overlay = menu_.uiComponents;
    auto& settings = menu_.levelsSettings;
    auto& slides = menu_.slides_;
    // An offset of 0 returns the list to its recorded rest position. The node stays active, and
    // only its place changes.
    slides.Slide(settings.thePort.LevelsList.Get(), Axis::Y, 0, overlay.transitionSpeed);
}

void LevelSelect::DisplayForestLevels() {
    auto& settings = menu_.levelsSettings;
    if (!menu_.forestLevelsInited) {
        InitTheForestLevels();
        menu_.forestLevelsInited = true;
    }
    SlideLevelListIn(settings.theForest.LevelsList.Get());
}

void LevelSelect::HideforestLevels() {
    auto& overlay = menu_.uiComponents;
    auto& settings = menu_.levelsSettings;
    auto& slides = menu_.slides_;
    slides.Slide(settings.theForest.LevelsList.Get(), Axis::Y, 0, overlay.transitionSpeed);
}

void LevelSelect::SlideLevelListIn(Node* list) {
    auto& overlay = menu_.uiComponents;
    auto& slides = menu_.slides_;
    // The list is switched on before it moves, so one that starts inactive in the scene is visible
    // while it slides in.
    if (list) list->SetActive(true);
    slides.Slide(list, Axis::Y, MainMenuManager::kPanelIn, overlay.transitionSpeed);
}

void LevelSelect::InitThePortLevels() {
    InitGrid(menu_.levelsSettings.thePort.Levels, menu_.levelsSettings.LevelsIdsStarsFrom);
}

void LevelSelect::InitTheForestLevels() {
    auto& settings = menu_.levelsSettings;
    // The forest's numbers follow the port's buttons, counted from the list itself and not from
    // TotalLevelsCount. With a start of 1 and 10 port buttons, the first forest button is level
    // 11.
    const int portButtons = static_cast<int>(settings.thePort.Levels.size());
    InitGrid(settings.theForest.Levels, settings.LevelsIdsStarsFrom + portButtons);
}

void LevelSelect::InitGrid(const std::vector<Ref<Node>>& buttons, int firstLevel) {
    const int R = PlayerPrefsContoller::GetReachedLevel();
    for (std::size_t k = 0; k < buttons.size(); ++k) {
        Node* button = buttons[k].Get();
        // An empty entry is skipped but still uses up its number, so the buttons after it keep
        // their levels.
        if (!button) continue;
        const int L = firstLevel + static_cast<int>(k);
        auto* clickable = button->GetComponent<ui::Button>();
        Node* locked = button->FindChild("Locked");
        // With a first level of 1 and a reached level of 3, places 0 to 2 open, place 2 gets the
        // highlight and place 3 stays locked. DevMode opens the rest too, but the highlight stays
        // on the reached level.
        const bool open = L <= R || menu_.DevMode;
        if (clickable) clickable->interactable = open;
        if (locked) locked->SetActive(!open);
        if (!open) continue;
        ShowStars(*button, L);
        if (L == R) AddHighlight(*button);
    }
}

void LevelSelect::ShowStars(Node& button, int level) {
    Node* stars = button.FindChild("Stars");
    if (!stars) return;
    const int s = PlayerPrefsContoller::GetLevelStars(level);
    std::vector<ui::Image*> images = stars->GetComponentsInChildren<ui::Image>();
    // The loop stops at the smaller of the two counts, so 3 stars over 2 images light 2. Images
    // are only switched on here, never off.
    for (int i = 0; i < s && i < static_cast<int>(images.size()); ++i) images[static_cast<std::size_t>(i)]->SetEnabled(true);
}

void LevelSelect::AddHighlight(Node& button) {
    auto* shine = button.GetComponent<ui::ShineHighlight>();
    // An existing highlight is reused, so a button does not collect a second one.
    if (!shine) shine = button.AddComponent<ui::ShineHighlight>();
    if (!shine || !shine->Play()) Log::Info("Error is here.");
}

void LevelSelect::OnLevelClicked(int LevelID) {
    menu_.PlayMenuClick();
    // The level number is used directly as the scene to load, so the numbers given to the buttons
    // have to be scene numbers.
    SceneManager::LoadScene(LevelID);
}

}  // namespace hm
