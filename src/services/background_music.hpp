// BackgroundMusic: the music player. The first one created keeps its node across scene
// loads, so the music runs on without a restart while levels and the menu alternate; a
// copy that a later scene brings removes its whole node at creation. Its volume changes
// only through AudioManager::SetMusicVolume.
#pragma once

#include "platform/audio_engine/audio_source.hpp"
#include "platform/core/component.hpp"

namespace hm {

class BackgroundMusic : public Component {
    HM_COMPONENT(BackgroundMusic)
public:
    // The live music player, or null before the first one is created.
    static BackgroundMusic* Instance() { return instance.Get(); }
    // The source on the player's own node that plays the music.
    AudioSource* audioSource() const { return audioSource_.Get(); }

    void Awake() override;

private:
    static inline Ref<BackgroundMusic> instance;
    Ref<AudioSource> audioSource_;
};

}  // namespace hm
