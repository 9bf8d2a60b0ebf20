#include "level/time_manager.hpp"

#include <algorithm>

#include "platform/assets/type_registry.hpp"
#include "platform/core/time.hpp"
#include "profile/player_prefs_keys.hpp"
#include "profile/zorvik_player_prefs.hpp"

namespace hm {

HM_REGISTER_COMPONENT(TimeManager)

void TimeManager::Fields(FieldVisitor& f) {
    f("IsInSlowmotion", IsInSlowmotion);
    f("slowmotionLength", slowmotionLength);
    f("slowdownFactor", slowdownFactor);
    f("slowdownLength", slowdownLength);
    f("radialSlider", radialSlider);
    f("_slowmotionLength", _slowmotionLength);
}

void TimeManager::Update() {
    if (Time::paused()) return;
    const float unscaled = Time::unscaledDeltaTime();
    // Every frame, slow motion or not: a scale left low by anything climbs back to 1.
    if (slowdownLength > 0) Time::SetTimeScale(std::clamp(Time::timeScale() + unscaled / slowdownLength, 0.0f, 1.0f));
    ui::Image* fill = radialSlider.Get();
    if (!fill) return;
    // A fixed rate of one half per second, whatever the slow motion's length.
    fill->fillAmount = std::clamp(fill->fillAmount - 0.5f * unscaled, 0.0f, 1.0f);
    _slowmotionLength -= unscaled;
    if (_slowmotionLength <= 0) StopSlowMotion();
}

void TimeManager::DoSlowmotion(ui::Image* image) {
    IsInSlowmotion = true;
    radialSlider = image;
    Time::SetTimeScale(slowdownFactor);
    _slowmotionLength = slowmotionLength;
}

void TimeManager::StopSlowMotion() {
    IsInSlowmotion = false;
    if (ui::Image* fill = radialSlider.Get())
        fill->fillAmount = ZorvikPlayerPrefs::GetInt(PlayerPrefsKeys::Slowmotion) >= 1 ? 1.0f : 0.0f;
    radialSlider = nullptr;
    Time::SetTimeScale(1);
}

}  // namespace hm
