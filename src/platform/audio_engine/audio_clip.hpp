// AudioClip: a named sound as mono PCM samples at a sample rate. A clip never changes once
// made; voices share it (std::shared_ptr<const AudioClip>) for as long as they play it.
// A deferred clip knows its length at once and makes its samples the first time they are
// read: a silent (headless) run plays it by its length and never pays for its synthesis.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace hm {

class AudioClip {
public:
    // Samples outside [-1, 1] are clamped and non-finite ones become silence, so a clip can
    // never drive the output past full scale. The rate is kept within [kMinRate, kMaxRate].
    static std::shared_ptr<const AudioClip> Make(std::string name, int sampleRate, std::vector<float> samples);
    // From signed 16-bit samples (full scale 32767).
    static std::shared_ptr<const AudioClip> FromPcm16(std::string name, int sampleRate,
                                                      const std::vector<std::int16_t>& samples);
    // `frames` long; `make` gives the samples when they are first read (cut or padded with
    // silence to `frames`). Made once, whichever thread reads them first (a start-up worker
    // makes a run's sounds while the main thread goes on; a reader meanwhile waits for them).
    static std::shared_ptr<const AudioClip> Deferred(std::string name, int sampleRate, std::size_t frames,
                                                     std::function<std::vector<float>()> make);

    static constexpr int kMinRate = 1000;
    static constexpr int kMaxRate = 192000;

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    const std::vector<float>& samples() const;
    std::size_t frameCount() const { return frames_; }
    // Seconds of sound at pitch 1.
    double lengthSeconds() const { return static_cast<double>(frames_) / sampleRate_; }
    // False for a deferred clip whose samples nobody has read yet.
    bool HasSamples() const { return made_.load(std::memory_order_acquire); }
    // Unique for the run; backends key their uploaded copies by it.
    std::uint64_t id() const { return id_; }

    AudioClip(std::string name, int sampleRate, std::vector<float> samples);

private:
    std::string name_;
    int sampleRate_;
    std::size_t frames_;
    mutable std::vector<float> samples_;
    mutable std::function<std::vector<float>()> make_;
    mutable std::once_flag making_;
    mutable std::atomic<bool> made_{true};
    std::uint64_t id_;
};

using ClipHandle = std::shared_ptr<const AudioClip>;

}  // namespace hm
