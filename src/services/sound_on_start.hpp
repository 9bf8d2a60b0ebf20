// SoundOnStart: plays one clip through the level's audio manager when its node starts, so an
// effect template (a hit's burst, a body's thud) brings its own sound, at the player's sounds
// volume like every effect.
#pragma once

#include "platform/audio_engine/audio_clip_asset.hpp"
#include "platform/core/component.hpp"

namespace hm {

class SoundOnStart : public Component {
    HM_COMPONENT(SoundOnStart)
public:
    Ref<AudioClipAsset> clip;
    float pitch = 1;
    float volume = 1;  // a factor of the sounds volume

    void Fields(FieldVisitor& f) override {
        f("clip", clip);
        f("pitch", pitch);
        f("volume", volume);
    }

    void Start() override;
};

}  // namespace hm
