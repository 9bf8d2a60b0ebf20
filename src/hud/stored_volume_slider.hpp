// StoredVolumeSlider: sits beside a volume Slider and shows the player's stored music or
// sounds volume when the scene starts, without calling the slider's change handler (the
// volume is already in force; only a move by the player stores a new one).
#pragma once

#include "platform/core/component.hpp"

namespace hm {

enum class StoredVolume : int { Music = 0, Sounds = 1 };

class StoredVolumeSlider : public Component {
    HM_COMPONENT(StoredVolumeSlider)
public:
    StoredVolume volume = StoredVolume::Music;

    void Fields(FieldVisitor& f) override { f("volume", volume); }

    void Start() override;
};

}  // namespace hm
