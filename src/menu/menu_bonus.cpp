// The bonus button: its three looks follow the ad manager's reports, a tap plays a rewarded
// video, and a watched video offers 10 gold in the bonus message — taken once per video.
#include <string>

#include "menu/main_menu_manager.hpp"
#include "menu/menu_nodes.hpp"
#include "menu/reward_keys.hpp"
#include "platform/assets/method_registry.hpp"
#include "platform/core/log.hpp"
#include "services/zorvik.hpp"
#include "services/zorvik_ad_manager.hpp"

namespace hm {

HM_REGISTER_METHOD(MainMenuManager, OnBonusButtonClicked)
HM_REGISTER_METHOD(MainMenuManager, OnConfirmBonusRewardClicked)

namespace {

constexpr float kAttachDelaySeconds = 2.0f;
constexpr BonusRewardType kBonusType = BonusRewardType::Gold;
constexpr int kBonusCount = 10;
constexpr const char* kLooks[] = {"icon", "noConnection", "loading"};

}  // namespace

void MainMenuManager::InitBonusRewardedAd() {
    Zorvik::ExecuteAfterTime(*this, kAttachDelaySeconds, [this] { AttachBonusHandlers(); });
}

void MainMenuManager::AttachBonusHandlers() {
    ZorvikADManager* ads = ZorvikADManager::Instance.Get();
    if (!ads) {
        Log::Info("The bonus button waits for no video: the scene has no ad manager");
        return;
    }
    // The manager keeps this menu's handlers once, however often they are attached, and never
    // calls them after the menu is gone.
    ads->InitBonusRewarded(
        *this, [this](bool available) { RewardedVideoAvailabilityChangedEvent(available); },
        [this](std::string s) { RewardedVideoAdRewardedEvent(std::move(s)); });
}

void MainMenuManager::RewardedVideoAvailabilityChangedEvent(bool available) {
    Log::Info(std::string("RewardedVideoAvailabilityChangedEvent: ") + (available ? "True" : "False"));
    if (available) ShowBonusLook("icon");
}

void MainMenuManager::ShowBonusLook(std::string_view look) {
    for (const char* name : kLooks)
        if (Node* child = menu_nodes::ChildOf(uiComponents.btnBonus, name)) child->SetActive(look == name);
}

void MainMenuManager::OnBonusButtonClicked() {
    const Node* loading = menu_nodes::ChildOf(uiComponents.btnBonus, "loading");
    if (loading && loading->activeSelf()) return;
    if (ZorvikADManager* ads = ZorvikADManager::Instance.Get()) ads->showRewarded();
}

bool MainMenuManager::VideoPlaying() {
    const ZorvikADManager* ads = ZorvikADManager::Instance.Get();
    return ads && ads->IsVideoPlaying();
}

void MainMenuManager::RewardedVideoAdRewardedEvent(std::string) {
    randomReward = BonusReward{kBonusType, kBonusCount};
    bonusRewardPending_ = true;

    if (Node* icons = menu_nodes::ChildOf(uiComponents.BonusRewardMessage, "Icons")) {
        for (Node* icon : icons->children()) icon->SetActive(false);
        if (Node* shown = icons->FindChild(RewardKeys::Name(randomReward.type))) shown->SetActive(true);
    }
    if (ui::Text* count = menu_nodes::ChildText(uiComponents.BonusRewardMessage, "Count_text"))
        count->text = std::string("x").append(std::to_string(randomReward.count));
    modals_.Open(uiComponents.BonusRewardMessage.Get());
    // No new video can be asked for until the ad manager reports one available.
    ShowBonusLook("loading");
    AttachBonusHandlers();
}

void MainMenuManager::OnConfirmBonusRewardClicked() {
    // One watched video, one bonus: a second tap while the message is still closing (or a
    // confirm without a video) takes nothing.
    if (!bonusRewardPending_) return;
    bonusRewardPending_ = false;
    RewardKeys::Add(randomReward.type, randomReward.count);
    UpdateUiTexts();
    modals_.Close(uiComponents.BonusRewardMessage.Get());
    InitBonusRewardedAd();
}

}  // namespace hm
