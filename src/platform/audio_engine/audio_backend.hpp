// AudioBackend: where sound goes. A backend owns a fixed set of voices, each playing at
// most one clip at a time; the voice pool hands them out and AudioSource drives them.
// Three backends: the OpenAL device, the OpenAL loopback (renders to memory) and the
// silent one (no output, but the same bookkeeping of what plays and for how long).
#pragma once

#include "platform/audio_engine/audio_clip.hpp"

namespace hm {

enum class VoiceState { Stopped, Playing, Paused };

// What a voice starts with. Gain and pitch arrive already sanitized (SanitizeGain/Pitch).
struct VoiceStart {
    ClipHandle clip;
    float gain = 1;
    float pitch = 1;
    bool loop = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // "silent", "openal", "loopback" (logs and tests).
    virtual const char* Name() const = 0;
    virtual int VoiceCount() const = 0;

    // Voice operations; an index outside [0, VoiceCount()) is ignored.
    virtual void Start(int voice, const VoiceStart& start) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetPaused(int voice, bool paused) = 0;
    virtual void SetGain(int voice, float gain) = 0;
    virtual void SetPitch(int voice, float pitch) = 0;
    virtual void SetLoop(int voice, bool loop) = 0;
    virtual VoiceState State(int voice) const = 0;
    // Seconds into the clip (in the clip's own time, so pitch 2 moves it twice as fast).
    virtual double Position(int voice) const = 0;

    // Real time has passed (once per frame). The device ignores it: its hardware keeps time.
    virtual void Advance(double seconds) = 0;
};

// Pitch is kept in [kMinPitch, kMaxPitch]: OpenAL refuses pitch 0 or below, and past 3 a
// resampler only aliases. Gain in [0, 1]. Non-finite values fall back to pitch 1, gain 0.
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 3.0f;
float SanitizePitch(float pitch);
float SanitizeGain(float gain);

}  // namespace hm
