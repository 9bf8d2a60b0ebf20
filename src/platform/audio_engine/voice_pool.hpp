// VoicePool: hands out a backend's voices. A handle names a voice and the generation it
// was given out in, so a handle whose voice has since gone to another sound reads as
// stopped and its calls do nothing. A voice whose sound has ended returns to the pool by
// itself; when every voice is busy, a new sound takes the oldest one-shot's voice (a
// source's own clip, such as the music, is never cut short for another sound).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio_engine/audio_backend.hpp"

namespace hm {

struct VoiceHandle {
    int index = -1;
    std::uint32_t generation = 0;
    bool empty() const { return index < 0; }
};

enum class VoiceUse { Clip, OneShot };

class VoicePool {
public:
    // Forgets every assignment: all earlier handles read as stopped.
    void Reset(int voiceCount);
    // A voice for a new sound, or an empty handle when none can be had.
    VoiceHandle Acquire(AudioBackend& backend, VoiceUse use);
    // Stops the sound and frees its voice; a stale handle is ignored.
    void Release(AudioBackend& backend, VoiceHandle handle);
    // The handle still owns its voice.
    bool Owns(VoiceHandle handle) const;
    int busyVoices(const AudioBackend& backend) const;

private:
    struct Slot {
        std::uint32_t generation = 0;
        bool busy = false;
        VoiceUse use = VoiceUse::OneShot;
        std::uint64_t order = 0;  // when it was handed out, for taking the oldest
    };
    VoiceHandle Assign(int index, VoiceUse use);
    bool Finished(const AudioBackend& backend, int index) const;
    int FindFree(const AudioBackend& backend) const;
    int FindOldestOneShot() const;

    std::vector<Slot> slots_;
    std::uint64_t nextOrder_ = 1;
};

}  // namespace hm
