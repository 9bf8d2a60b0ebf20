// SilentBackend: plays nothing but keeps exact account of what is sounding: each voice's
// clip, position and state move with the time it is given, so game logic that asks
// whether a sound still plays behaves as it would with a sound card. Headless runs use it,
// and so does a window whose sound device fails to open.
#pragma once

#include <vector>

#include "platform/audio_engine/audio_backend.hpp"

namespace hm {

class SilentBackend : public AudioBackend {
public:
    explicit SilentBackend(int voiceCount = kDefaultVoices);
    static constexpr int kDefaultVoices = 32;

    const char* Name() const override { return "silent"; }
    int VoiceCount() const override { return static_cast<int>(voices_.size()); }
    void Start(int voice, const VoiceStart& start) override;
    void Stop(int voice) override;
    void SetPaused(int voice, bool paused) override;
    void SetGain(int voice, float gain) override;
    void SetPitch(int voice, float pitch) override;
    void SetLoop(int voice, bool loop) override;
    VoiceState State(int voice) const override;
    double Position(int voice) const override;
    void Advance(double seconds) override;

    // What a voice plays, for tests and dumps: its clip (null when stopped), gain and pitch.
    const AudioClip* Clip(int voice) const;
    float Gain(int voice) const;
    float Pitch(int voice) const;

private:
    struct Voice {
        ClipHandle clip;
        VoiceState state = VoiceState::Stopped;
        double position = 0;  // seconds into the clip
        float gain = 1;
        float pitch = 1;
        bool loop = false;
    };
    Voice* At(int voice);
    const Voice* At(int voice) const;
    static void AdvanceVoice(Voice& v, double seconds);

    std::vector<Voice> voices_;
};

}  // namespace hm
