/*
 * Forwards the shot's sounds to the current AudioManager, looked up on each call so that no
 * pointer to it is kept.
 */
#include "projectile/shot_audio.hpp"

#include "services/audio_manager.hpp"

namespace hm {

void PlayShotSound(const AudioClipAsset* clip, float pitch, float volume) {
    if (!clip) return;
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlayOneShoot(clip, pitch, volume);
}

void StopSharedSound() {
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->Silence();
}

}  // namespace hm
