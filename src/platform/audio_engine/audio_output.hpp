// AudioOutput: the run's one audio backend and its voice pool. Silent until start-up (or a
// test) installs another. Every voice call goes through a handle, so a sound that has lost
// its voice, or a backend that has been replaced, turns the call into nothing.
#pragma once

#include <memory>

#include "platform/audio_engine/audio_backend.hpp"
#include "platform/audio_engine/voice_pool.hpp"

namespace hm {

class AudioOutput {
public:
    static AudioBackend& Backend();
    // Installs a backend (null: a new silent one) and returns the previous one. Sounds of
    // the previous backend end: their handles read as stopped.
    static std::unique_ptr<AudioBackend> Install(std::unique_ptr<AudioBackend> backend);

    static VoiceHandle Acquire(VoiceUse use);
    static void Release(VoiceHandle voice);
    static bool Owns(VoiceHandle voice);

    // Voice calls; a handle that no longer owns its voice does nothing and reads as stopped.
    static void Start(VoiceHandle voice, const VoiceStart& start);
    static void SetPaused(VoiceHandle voice, bool paused);
    static void SetGain(VoiceHandle voice, float gain);
    static void SetPitch(VoiceHandle voice, float pitch);
    static void SetLoop(VoiceHandle voice, bool loop);
    static VoiceState State(VoiceHandle voice);
    static double Position(VoiceHandle voice);
    // Voices with a sound playing or paused.
    static int BusyVoices();

    // Tells the backend how much real time this frame took. Called by every scene at the
    // start of a frame; only the first call of a frame counts.
    static void SyncFrame();
};

}  // namespace hm
