/*
 * Hands the clip, pitch and volume to the audio manager; without one, the start stays silent.
 */
#include "services/sound_on_start.hpp"

#include "platform/assets/type_registry.hpp"
#include "services/audio_manager.hpp"

namespace hm {

HM_REGISTER_COMPONENT(SoundOnStart)

void SoundOnStart::Start() {
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlayOneShoot(clip, pitch, volume);
}

}  // namespace hm
