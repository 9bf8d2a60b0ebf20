/*
 * Copies one of the two stored volumes into the Slider on the same node, once, at start; a node
 * without a Slider is left alone.
 */
#include "hud/stored_volume_slider.hpp"

#include "platform/assets/type_registry.hpp"
#include "platform/ui/slider.hpp"
#include "profile/player_prefs_contoller.hpp"

namespace hm {

HM_REGISTER_COMPONENT(StoredVolumeSlider)

void StoredVolumeSlider::Start() {
    ui::Slider* slider = GetComponent<ui::Slider>();
    if (!slider) return;
    slider->SetValueWithoutNotify(volume == StoredVolume::Sounds ? PlayerPrefsContoller::getSoundsVolumeValue()
                                                                 : PlayerPrefsContoller::getMusicVolumeValue());
}

}  // namespace hm
