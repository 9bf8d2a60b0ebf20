// The settings panel (music and sounds sliders, the notifications toggle, the shadows
// choice, the render scale), the share button and the review request's accept.
#include "menu/settings_panel.hpp"

#include <cmath>

#include "menu/main_menu_manager.hpp"
#include "platform/assets/method_registry.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/ui/toggle.hpp"
#include "profile/player_prefs_contoller.hpp"
#include "profile/zorvik_player_prefs.hpp"
#include "services/android_notification_manager.hpp"
#include "services/audio_manager.hpp"
#include "services/store_review.hpp"
#include "services/zorvik_share.hpp"

namespace hm {

HM_REGISTER_COMPONENT(NotificationsToggle)
HM_REGISTER_METHOD(MainMenuManager, OnSettingsClicked)
HM_REGISTER_METHOD(MainMenuManager, OnMusicSliderChanged)
HM_REGISTER_METHOD(MainMenuManager, OnSoundsSliderChanged)
HM_REGISTER_METHOD(MainMenuManager, OnNotificationToggleClicked)
HM_REGISTER_METHOD(MainMenuManager, OnGraphicChanged)
HM_REGISTER_METHOD(MainMenuManager, OnRenderScaleChanged)
HM_REGISTER_METHOD(MainMenuManager, OnShareClicked)
HM_REGISTER_METHOD(MainMenuManager, RequestReview)

namespace {

// The profile stores the accepted request under this spelling; another one would forget it.
constexpr std::string_view kReviewedKey = "Reviewed";

}  // namespace

void NotificationsToggle::Start() {
    // A notifying setter could run the toggle's action and touch the reminders merely because the
    // menu opened. A node without a toggle is skipped.
    if (ui::Toggle* toggle = node().GetComponent<ui::Toggle>())
        toggle->SetIsOnWithoutNotify(PlayerPrefsContoller::GetNotifications());
}

void MainMenuManager::OnSettingsClicked() {
    modals_.Open(uiComponents.settingsPanel.Get());
    PlayMenuClick();
    currentMenu = CurrentMenu::Settings;
}

void MainMenuManager::OnMusicSliderChanged(float value) {
    // The profile is written first and regardless of the audio manager, so the choice is kept even
    // when none is there to apply it at once.
    PlayerPrefsContoller::SetMusicVolume(value);
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->SetMusicVolume(value);
}

void MainMenuManager::OnSoundsSliderChanged(float value) {
    // Same order as for the music: stored in any case, heard only if an audio manager exists.
    PlayerPrefsContoller::SetSoundsVolume(value);
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->SetSoundsVolume(value);
}

void MainMenuManager::OnNotificationToggleClicked(bool value) {
    // NotificationsToggle reads this stored value back at its next start.
    PlayerPrefsContoller::SetNotifications(value);
    // Off cancels the reminder, on schedules one (never a second copy).
    AndroidNotificationManager::FollowNotificationsSetting(value);
}

void MainMenuManager::OnGraphicChanged(int id) {
    // Zero means no shadows and any other id means hard ones. Only the yes or no is stored, so ids
    // 1 and 2 would come back as the same choice.
    const bool on = id != 0;
    RenderSettings::SetShadows(on ? ShadowQuality::HardOnly : ShadowQuality::Disable);
    PlayerPrefsContoller::SetShadows(on);
}

void MainMenuManager::OnRenderScaleChanged(int id) {
    const auto& choices = PlayerPrefsContoller::kRenderScalePercents;
    // The id is an index into the percent table, the same one RenderScaleEntry answers with, so
    // the control's entries must keep the table's order. A negative id or one past the end changes
    // nothing.
    if (id < 0 || id >= static_cast<int>(choices.size())) return;
    const int percent = choices[static_cast<std::size_t>(id)];
    // When the profile does not take the value, the drawn scale stays as it is, so the two do not
    // drift apart here.
    if (!PlayerPrefsContoller::SetRenderScalePercent(percent)) return;
    // The table holds percents and the renderer takes a fraction: 75 becomes 0.75.
    RenderSettings::SetRenderScale(static_cast<float>(percent) / 100.0f);
}

int MainMenuManager::RenderScaleEntry() {
    // The entry nearest the scale drawn now (the command line may have asked for another).
    const auto& choices = PlayerPrefsContoller::kRenderScalePercents;
    // Brought to percent to be comparable with the table.
    const float percent = RenderSettings::renderScale() * 100.0f;
    int nearest = 0;
    // Starts from entry 0 and moves on only for a strictly smaller distance, so a tie keeps the
    // earlier entry. With a table of 50, 75 and 100, a drawn scale of 0.8 lies about 30, 5 and 20
    // away, and the answer is index 1.
    for (int i = 1; i < static_cast<int>(choices.size()); ++i)
        if (std::fabs(static_cast<float>(choices[static_cast<std::size_t>(i)]) - percent) <
            std::fabs(static_cast<float>(choices[static_cast<std::size_t>(nearest)]) - percent))
            nearest = i;
    return nearest;
}

void MainMenuManager::OnShareClicked() { ZorvikShare::ShareGameLink(*this); }

void MainMenuManager::RequestReview() {
    // Records that the request was accepted, not that a review was written. The flag, the closing
    // message and the menu state are all settled before the store page opens, as that may take the
    // player out of the game.
    ZorvikPlayerPrefs::SetInt(kReviewedKey, 1);
    modals_.Close(uiComponents.reviewMessage.Get());
    currentMenu = CurrentMenu::Main;
    StoreReview::OpenStorePage();
}

}  // namespace hm
