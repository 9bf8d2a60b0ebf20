/*
 * Plays one node's sounds through voices borrowed from AudioOutput and addressed by handle. One
 * handle carries the source's own clip and is reused from Play to Play, while each one-shot gets a
 * voice and a list entry of its own. The volume and pitch setters store the raw value and push a
 * sanitized one to the clip's voice at once. Stopping, disabling and destroying share one path
 * that releases the voices and forgets the handles, so a later Play starts afresh.
 */
#include "platform/audio_engine/audio_source.hpp"

#include <algorithm>

#include "platform/assets/type_registry.hpp"
#include "platform/audio_engine/audio_output.hpp"

namespace hm {

HM_REGISTER_COMPONENT(AudioSource)

void AudioSource::Fields(FieldVisitor& f) {
    f("clip", clip_);
    f("volume", volume_);
    f("pitch", pitch_);
    f("loop", loop_);
    f("playOnAwake", playOnAwake_);
    f("mute", mute_);
}

float AudioSource::ClipGain() const { return mute_ ? 0.0f : SanitizeGain(volume_); }

void AudioSource::SetVolume(float volume) {
    volume_ = volume;
    AudioOutput::SetGain(clipVoice_, ClipGain());
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = pitch;
    AudioOutput::SetPitch(clipVoice_, SanitizePitch(pitch_));
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    AudioOutput::SetLoop(clipVoice_, loop_);
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    AudioOutput::SetGain(clipVoice_, ClipGain());
    // Each entry keeps its unmuted gain, so unmuting restores it: a one-shot begun at volume 0.5
    // and scale 0.5 gets 0 while muted and 0.25 again afterwards, even if the volume has changed
    // since.
    for (const OneShot& s : oneShots_) AudioOutput::SetGain(s.voice, mute_ ? 0.0f : s.gain);
}

void AudioSource::Play() {
    const AudioClipAsset* asset = clip_.Get();
    ClipHandle clip = asset ? asset->clip() : nullptr;
    if (!clip) return;
    // A voice this source still owns is started again in place; another is acquired only when the
    // handle owns none.
    if (!AudioOutput::Owns(clipVoice_)) clipVoice_ = AudioOutput::Acquire(VoiceUse::Clip);
    AudioOutput::Start(clipVoice_, {clip, ClipGain(), SanitizePitch(pitch_), loop_});
}

void AudioSource::PlayOneShot(const AudioClipAsset* clip, float volumeScale) {
    if (clip) PlayOneShot(clip->clip(), volumeScale);
}

void AudioSource::PlayOneShot(const ClipHandle& clip, float volumeScale) {
    if (!clip) return;
    ForgetEndedOneShots();
    const VoiceHandle voice = AudioOutput::Acquire(VoiceUse::OneShot);
    if (voice.empty()) return;  // every voice holds a source's own clip: the effect is dropped
    // The stored gain leaves mute out, so a one-shot begun while muted becomes audible at its own
    // level on unmute.
    const float gain = SanitizeGain(SanitizeGain(volume_) * SanitizeGain(volumeScale));
    AudioOutput::Start(voice, {clip, mute_ ? 0.0f : gain, SanitizePitch(pitch_), false});
    oneShots_.push_back({voice, gain});
}

void AudioSource::Stop() { ReleaseAll(); }

void AudioSource::Pause() {
    AudioOutput::SetPaused(clipVoice_, true);
    for (const OneShot& s : oneShots_) AudioOutput::SetPaused(s.voice, true);
}

void AudioSource::UnPause() {
    AudioOutput::SetPaused(clipVoice_, false);
    for (const OneShot& s : oneShots_) AudioOutput::SetPaused(s.voice, false);
}

bool AudioSource::isPlaying() const {
    if (AudioOutput::State(clipVoice_) == VoiceState::Playing) return true;
    return playingOneShots() > 0;
}

int AudioSource::playingOneShots() const {
    return static_cast<int>(std::count_if(oneShots_.begin(), oneShots_.end(), [](const OneShot& s) {
        return AudioOutput::State(s.voice) == VoiceState::Playing;
    }));
}

double AudioSource::time() const { return AudioOutput::Position(clipVoice_); }

void AudioSource::ForgetEndedOneShots() {
    std::erase_if(oneShots_, [](const OneShot& s) { return AudioOutput::State(s.voice) == VoiceState::Stopped; });
}

void AudioSource::ReleaseAll() {
    AudioOutput::Release(clipVoice_);
    clipVoice_ = {};
    for (const OneShot& s : oneShots_) AudioOutput::Release(s.voice);
    oneShots_.clear();
}

void AudioSource::PlayIfAutomatic() {
    if (playOnAwake_) Play();
}

// Play-on-awake waits for Start, so a node destroyed while its scene wakes (a duplicate
// music player removing itself) never makes a sound.
void AudioSource::Start() {
    started_ = true;
    PlayIfAutomatic();
}

void AudioSource::OnEnable() {
    // An enable before Start plays nothing, which leaves the first automatic play to Start; later
    // enables play from the beginning, since OnDisable gave up the voice.
    if (started_) PlayIfAutomatic();
}

void AudioSource::OnDisable() { ReleaseAll(); }

void AudioSource::OnDestroy() { ReleaseAll(); }

}  // namespace hm
