/*
 * Turns the running menu into JSON fields for the run's report. The summary and the dump both
 * start from MainMenuManager::Instance and leave the Json untouched when there is no menu, so
 * their keys are then simply absent. The dump also requires the menu to belong to the scene it
 * describes, and reads each level button from its child nodes and widgets. The dev flag goes the
 * other way, from the command line into the menu class.
 */
#include "menu/menu_run_report.hpp"

#include <string>

#include "menu/main_menu_manager.hpp"
#include "platform/app/command_line.hpp"
#include "platform/app/run_summary.hpp"
#include "platform/app/scene_dump.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/shine_highlight.hpp"
#include "profile/player_prefs_keys.hpp"
#include "profile/zorvik_player_prefs.hpp"

namespace hm {
namespace {

// The live menu of this scene, or null.
const MainMenuManager* MenuOf(const Scene& scene) {
    const MainMenuManager* menu = MainMenuManager::Instance.Get();
    // Scenes are compared by address, so a menu living in another scene is not reported as part of
    // this one.
    return menu && &menu->scene() == &scene ? menu : nullptr;
}

}  // namespace

void AddMenuSummary(Json& summary) {
    const MainMenuManager* menu = MainMenuManager::Instance.Get();
    if (!menu) return;
    summary["menu"] = CurrentMenuName(menu->currentMenu);
    summary["gold"] = ZorvikPlayerPrefs::GetInt(PlayerPrefsKeys::GoldCoins);
    summary["gems"] = ZorvikPlayerPrefs::GetInt(PlayerPrefsKeys::GemCoins);
}

namespace {

// A missing child or widget reads as false or zero, so every key is present for every button.
Json LevelButtonState(const Node& button) {
    const Node* locked = button.FindChild("Locked");
    const auto* clickable = button.GetComponent<ui::Button>();
    const auto* shine = button.GetComponent<ui::ShineHighlight>();
    // Each enabled image adds 1: three images with two switched on give 2.
    int stars = 0;
    if (const Node* starRow = button.FindChild("Stars"))
        for (const ui::Image* image : starRow->GetComponentsInChildren<ui::Image>()) stars += image->enabled();
    return Json{{"path", button.Path()},
                {"locked", locked && locked->activeSelf()},
                {"interactable", clickable && clickable->interactable},
                {"stars", stars},
                {"highlighted", shine && shine->isPlaying()}};
}

}  // namespace

void AddLevelButtons(const Scene& scene, Json& dump) {
    const MainMenuManager* menu = MenuOf(scene);
    if (!menu) return;
    // Starts as an array so that a menu without level buttons still dumps an empty list. Empty
    // references are skipped, so an entry's place here need not match its level; the path
    // identifies it.
    Json buttons = Json::array();
    for (const auto* environment : {&menu->levelsSettings.thePort, &menu->levelsSettings.theForest})
        for (const Ref<Node>& button : environment->Levels)
            if (const Node* node = button.Get()) buttons.push_back(LevelButtonState(*node));
    dump["level_buttons"] = std::move(buttons);
}

std::string TakeDevMode(const CommandLine& options) {
    // A static call, so no menu has to exist yet.
    MainMenuManager::SetDevModeFromCommandLine(options.dev);
    return {};
}

}  // namespace hm
