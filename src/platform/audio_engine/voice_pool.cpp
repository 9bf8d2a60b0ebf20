/*
 * Keeps one slot per backend voice, with the same index in both, and decides which sound may use
 * it. Acquire takes a free or finished voice first and otherwise stops the oldest one-shot. The
 * pool is not told when a sound ends; it asks the backend for the voice's state whenever it needs
 * to know.
 */
#include "platform/audio_engine/voice_pool.hpp"

#include <algorithm>

namespace hm {

void VoicePool::Reset(int voiceCount) {
    // Generations keep counting across resets, so no earlier handle matches again.
    std::uint32_t generation = 0;
    for (const Slot& s : slots_) generation = std::max(generation, s.generation);
    // Slots at generations 3 and 7 all restart at 8, and the first Assign then hands out 9.
    slots_.assign(static_cast<std::size_t>(voiceCount > 0 ? voiceCount : 0), Slot{generation + 1});
}

// The backend is not asked, so a handle still owns its voice after the sound ends, until the voice
// is released or reassigned.
bool VoicePool::Owns(VoiceHandle handle) const {
    if (handle.index < 0 || handle.index >= static_cast<int>(slots_.size())) return false;
    const Slot& s = slots_[static_cast<std::size_t>(handle.index)];
    return s.busy && s.generation == handle.generation;
}

// A paused voice is not finished and so keeps its slot.
bool VoicePool::Finished(const AudioBackend& backend, int index) const {
    return backend.State(index) == VoiceState::Stopped;
}

int VoicePool::FindFree(const AudioBackend& backend) const {
    for (int i = 0; i < static_cast<int>(slots_.size()); ++i)
        if (!slots_[static_cast<std::size_t>(i)].busy || Finished(backend, i)) return i;
    return -1;
}

int VoicePool::FindOldestOneShot() const {
    int oldest = -1;
    for (int i = 0; i < static_cast<int>(slots_.size()); ++i) {
        const Slot& s = slots_[static_cast<std::size_t>(i)];
        if (s.busy && s.use == VoiceUse::OneShot &&
            (oldest < 0 || s.order < slots_[static_cast<std::size_t>(oldest)].order))
            oldest = i;
    }
    return oldest;
}

VoiceHandle VoicePool::Assign(int index, VoiceUse use) {
    Slot& s = slots_[static_cast<std::size_t>(index)];
    // The new generation is what makes the previous holder's handle stale.
    ++s.generation;
    s.busy = true;
    s.use = use;
    s.order = nextOrder_++;
    return {index, s.generation};
}

VoiceHandle VoicePool::Acquire(AudioBackend& backend, VoiceUse use) {
    if (int free = FindFree(backend); free >= 0) return Assign(free, use);
    const int oldest = FindOldestOneShot();
    // Every voice is held by an unfinished Clip, so the caller gets an empty handle.
    if (oldest < 0) return {};
    backend.Stop(oldest);
    return Assign(oldest, use);
}

void VoicePool::Release(AudioBackend& backend, VoiceHandle handle) {
    // Without this check a stale handle would stop the sound that now has the voice.
    if (!Owns(handle)) return;
    backend.Stop(handle.index);
    slots_[static_cast<std::size_t>(handle.index)].busy = false;
}

int VoicePool::busyVoices(const AudioBackend& backend) const {
    int count = 0;
    for (int i = 0; i < static_cast<int>(slots_.size()); ++i)
        if (slots_[static_cast<std::size_t>(i)].busy && !Finished(backend, i)) ++count;
    return count;
}

}  // namespace hm
