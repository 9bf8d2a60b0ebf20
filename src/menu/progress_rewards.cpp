// The progress panel: the star total and its bar, and the rewards that open at their star
// thresholds and are collected once for good (the collected flag lives in the profile).
#include <cstdint>
#include <string>

#include "menu/main_menu_manager.hpp"
#include "menu/menu_nodes.hpp"
#include "menu/reward_keys.hpp"
#include "platform/assets/method_registry.hpp"
#include "platform/store/preference_store.hpp"
#include "profile/player_prefs_contoller.hpp"
#include "profile/zorvik_player_prefs.hpp"

namespace hm {

HM_REGISTER_METHOD(MainMenuManager, OnProgressButtonClicked)
HM_REGISTER_METHOD(MainMenuManager, OnCollectProgressReward)

namespace {

// The bar is full at this many stars.
constexpr std::int64_t kStarsForFullBar = 90;

bool Collected(const ProgressButtonReward& entry) {
    return ZorvikPlayerPrefs::GetInt(RewardKeys::CollectedFlagKey(entry.id)) != 0;
}

void ShowCollected(const ProgressButtonReward& entry) {
    ui::Button* button = entry.button.Get();
    if (!button) return;
    if (Node* mark = button->node().FindChild("collected")) mark->SetActive(true);
}

}  // namespace

void MainMenuManager::InitProgressRewardButtons() {
    const int stars = PlayerPrefsContoller::GetCurrentStars();
    if (ui::Text* label = uiComponents.currentStars.Get()) label->text = std::to_string(stars);
    if (ui::Slider* bar = uiComponents.progressRewardBar.Get())
        bar->SetValue(static_cast<float>(static_cast<std::int64_t>(stars) * 100 / kStarsForFullBar));
    for (const ProgressButtonReward& entry : uiComponents.progressRewardButtons) {
        if (entry.requiredStars > stars) continue;  // locked: the scene's state stays
        if (Collected(entry)) ShowCollected(entry);
        else if (ui::Button* button = entry.button.Get()) button->interactable = true;
    }
}

void MainMenuManager::OnProgressButtonClicked() {
    HideMainMenu();
    DisplayProgressMenu();
    currentMenu = CurrentMenu::progress;
    PlayMenuClick();
}

void MainMenuManager::OnCollectProgressReward(int id) {
    auto& entries = uiComponents.progressRewardButtons;
    if (id < 0 || id >= static_cast<int>(entries.size())) return;
    const ProgressButtonReward& entry = entries[static_cast<std::size_t>(id)];
    {
        // The reward and its flag are saved in one commit: a game killed between them neither
        // loses the reward nor gives it twice. The flag is read under the same lock, so two
        // games on one profile cannot both collect it.
        PreferenceStore::Transaction transaction(ZorvikPlayerPrefs::Store());
        if (Collected(entry)) return;
        RewardKeys::Add(entry.type, entry.amount);
        ZorvikPlayerPrefs::SetInt(RewardKeys::CollectedFlagKey(entry.id), 1);
    }
    if (ui::Button* button = entry.button.Get()) button->interactable = false;
    ShowCollected(entry);
    UpdateUiTexts();
}

}  // namespace hm
