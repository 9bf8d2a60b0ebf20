// The shot's sounds go through the level's audio manager, which plays every effect on one
// shared source at the player's sounds volume. Without a manager in the scene they are
// silent; nothing else changes.
#pragma once

namespace hm {

class AudioClipAsset;

// Plays `clip` once with `pitch` and `volume` (a factor of the sounds volume); none: nothing.
void PlayShotSound(const AudioClipAsset* clip, float pitch, float volume);
// Cuts every effect still sounding on the shared source.
void StopSharedSound();

}  // namespace hm
