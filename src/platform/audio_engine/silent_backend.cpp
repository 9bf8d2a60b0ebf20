/*
 * Models playback by bookkeeping alone, with no device and no clock. Start fills a voice's record,
 * the setters change it, and Advance is what moves positions on and ends sounds. Between calls
 * nothing changes, so a caller that stops calling Advance freezes every voice. An index out of
 * range is ignored by the setters and gives resting values from the queries.
 */
#include "platform/audio_engine/silent_backend.hpp"

#include <algorithm>
#include <cmath>

namespace hm {

// Room for at least one voice: a count of 0 or -3 still gives one.
SilentBackend::SilentBackend(int voiceCount) : voices_(static_cast<std::size_t>(std::max(voiceCount, 1))) {}

SilentBackend::Voice* SilentBackend::At(int voice) {
    return voice >= 0 && voice < VoiceCount() ? &voices_[static_cast<std::size_t>(voice)] : nullptr;
}

const SilentBackend::Voice* SilentBackend::At(int voice) const {
    return voice >= 0 && voice < VoiceCount() ? &voices_[static_cast<std::size_t>(voice)] : nullptr;
}

// The whole record is replaced, so nothing of the previous sound, its pause included, carries
// over.
void SilentBackend::Start(int voice, const VoiceStart& start) {
    Voice* v = At(voice);
    if (!v) return;
    *v = Voice{start.clip, VoiceState::Playing, 0, start.gain, start.pitch, start.loop};
    // An empty clip has nothing to play: it ends at once, as it would on a device.
    if (!start.clip || start.clip->frameCount() == 0) v->state = VoiceState::Stopped;
}

void SilentBackend::Stop(int voice) {
    if (Voice* v = At(voice)) {
        v->state = VoiceState::Stopped;
        v->position = 0;
        v->clip.reset();
    }
}

void SilentBackend::SetPaused(int voice, bool paused) {
    Voice* v = At(voice);
    // Without the stopped check, unpausing would bring an ended voice back to life.
    if (!v || v->state == VoiceState::Stopped) return;
    v->state = paused ? VoiceState::Paused : VoiceState::Playing;
}

void SilentBackend::SetGain(int voice, float gain) {
    if (Voice* v = At(voice)) v->gain = gain;
}

void SilentBackend::SetPitch(int voice, float pitch) {
    if (Voice* v = At(voice)) v->pitch = pitch;
}

void SilentBackend::SetLoop(int voice, bool loop) {
    if (Voice* v = At(voice)) v->loop = loop;
}

VoiceState SilentBackend::State(int voice) const {
    const Voice* v = At(voice);
    return v ? v->state : VoiceState::Stopped;
}

double SilentBackend::Position(int voice) const {
    const Voice* v = At(voice);
    return v ? v->position : 0.0;
}

const AudioClip* SilentBackend::Clip(int voice) const {
    const Voice* v = At(voice);
    return v ? v->clip.get() : nullptr;
}

float SilentBackend::Gain(int voice) const {
    const Voice* v = At(voice);
    return v ? v->gain : 0.0f;
}

float SilentBackend::Pitch(int voice) const {
    const Voice* v = At(voice);
    return v ? v->pitch : 1.0f;
}

// Pitch scales the time: at pitch 2 a step of 0.5 s moves the position by 1 s. From 2.5 in a 3 s
// clip that gives 3.5, so a loop goes on at 0.5, while a voice without loop stops, rewinds and
// lets go of its clip.
void SilentBackend::AdvanceVoice(Voice& v, double seconds) {
    if (v.state != VoiceState::Playing || !v.clip) return;
    const double length = v.clip->lengthSeconds();
    v.position += seconds * v.pitch;
    if (v.position < length) return;
    if (v.loop && length > 0) {
        // The remainder also covers a step several loops long; the length check above keeps it
        // from dividing by zero.
        v.position = std::fmod(v.position, length);
    } else {
        v.state = VoiceState::Stopped;
        v.position = 0;
        v.clip.reset();
    }
}

void SilentBackend::Advance(double seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(seconds > 0)) return;
    for (Voice& v : voices_) AdvanceVoice(v, seconds);
}

}  // namespace hm
