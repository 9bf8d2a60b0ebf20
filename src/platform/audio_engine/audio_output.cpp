/*
 * Holds the one backend and the voice pool that guards it. Acquire gives out a handle, and the
 * voice calls check that handle with the pool before passing its index to the backend, so a stale
 * handle cannot disturb a voice's new user. Install swaps the backend and resets the pool
 * together.
 */
#include "platform/audio_engine/audio_output.hpp"

#include "platform/audio_engine/silent_backend.hpp"
#include "platform/core/time.hpp"

namespace hm {
namespace {

struct Output {
    std::unique_ptr<AudioBackend> backend = std::make_unique<SilentBackend>();
    VoicePool pool;
    // Both marks start at -1, standing for no frame synced yet.
    long syncedFrame = -1;
    double syncedTime = -1;

    Output() { pool.Reset(backend->VoiceCount()); }
};

Output& O() {
    static Output output;
    return output;
}

}  // namespace

AudioBackend& AudioOutput::Backend() { return *O().backend; }

std::unique_ptr<AudioBackend> AudioOutput::Install(std::unique_ptr<AudioBackend> backend) {
    Output& o = O();
    // Backend() dereferences the pointer unchecked, so it must never be left null.
    if (!backend) backend = std::make_unique<SilentBackend>();
    std::unique_ptr<AudioBackend> previous = std::move(o.backend);
    o.backend = std::move(backend);
    // Sizes the pool to the new backend and makes handles given out for the old one fail Owns.
    o.pool.Reset(o.backend->VoiceCount());
    return previous;
}

VoiceHandle AudioOutput::Acquire(VoiceUse use) { return O().pool.Acquire(*O().backend, use); }

void AudioOutput::Release(VoiceHandle voice) { O().pool.Release(*O().backend, voice); }

bool AudioOutput::Owns(VoiceHandle voice) { return O().pool.Owns(voice); }

void AudioOutput::Start(VoiceHandle voice, const VoiceStart& start) {
    if (Owns(voice)) O().backend->Start(voice.index, start);
}

void AudioOutput::SetPaused(VoiceHandle voice, bool paused) {
    if (Owns(voice)) O().backend->SetPaused(voice.index, paused);
}

void AudioOutput::SetGain(VoiceHandle voice, float gain) {
    if (Owns(voice)) O().backend->SetGain(voice.index, gain);
}

void AudioOutput::SetPitch(VoiceHandle voice, float pitch) {
    if (Owns(voice)) O().backend->SetPitch(voice.index, pitch);
}

void AudioOutput::SetLoop(VoiceHandle voice, bool loop) {
    if (Owns(voice)) O().backend->SetLoop(voice.index, loop);
}

// Stopped is also the answer for a lost voice, so it does not prove that the clip reached its end.
VoiceState AudioOutput::State(VoiceHandle voice) {
    return Owns(voice) ? O().backend->State(voice.index) : VoiceState::Stopped;
}

double AudioOutput::Position(VoiceHandle voice) { return Owns(voice) ? O().backend->Position(voice.index) : 0.0; }

int AudioOutput::BusyVoices() { return O().pool.busyVoices(*O().backend); }

void AudioOutput::SyncFrame() {
    Output& o = O();
    // Frame number and clock together: a new Engine restarts both, and this still tells
    // its first frame from the last frame of the engine before it.
    if (Time::frameCount() == o.syncedFrame && Time::unscaledTime() == o.syncedTime) return;
    // Marked before advancing, so when several scenes sync in one frame its time is added once.
    // Unscaled time keeps sound running at its own pace through slow motion.
    o.syncedFrame = Time::frameCount();
    o.syncedTime = Time::unscaledTime();
    o.backend->Advance(Time::unscaledDeltaTime());
}

}  // namespace hm
