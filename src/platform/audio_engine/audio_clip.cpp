/*
 * Builds clips whose samples are finite and within full scale, either at once or on first read.
 * Every route goes through the constructor; a deferred clip starts there empty, then gets its
 * length and its maker, and samples() later fills it under a once-flag.
 */
#include "platform/audio_engine/audio_clip.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace hm {
namespace {

std::uint64_t NextClipId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1);
}

float SafeSample(float s) { return std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f; }

}  // namespace

// Relies on the members' declaration order: frames_ takes the size before samples_ moves the
// vector away.
AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(std::clamp(sampleRate, kMinRate, kMaxRate)),
      frames_(samples.size()),
      samples_(std::move(samples)),
      id_(NextClipId()) {
    for (float& s : samples_) s = SafeSample(s);
}

const std::vector<float>& AudioClip::samples() const {
    if (made_.load(std::memory_order_acquire)) return samples_;
    // Concurrent first readers wait here for one to finish. If make_ throws, the flag stays unset
    // and the next reader tries again.
    std::call_once(making_, [this] {
        samples_ = make_();
        make_ = nullptr;
        samples_.resize(frames_, 0.0f);
        for (float& s : samples_) s = SafeSample(s);
        // Stored last, so a reader that sees true on the fast path also sees the finished samples.
        made_.store(true, std::memory_order_release);
    });
    return samples_;
}

std::shared_ptr<const AudioClip> AudioClip::Deferred(std::string name, int sampleRate, std::size_t frames,
                                                     std::function<std::vector<float>()> make) {
    auto clip = std::make_shared<AudioClip>(std::move(name), sampleRate, std::vector<float>{});
    clip->frames_ = frames;
    clip->make_ = std::move(make);
    clip->made_.store(!clip->make_, std::memory_order_release);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::Make(std::string name, int sampleRate, std::vector<float> samples) {
    return std::make_shared<const AudioClip>(std::move(name), sampleRate, std::move(samples));
}

// -32768 converts to just below -1 and is clamped to -1 by the constructor.
std::shared_ptr<const AudioClip> AudioClip::FromPcm16(std::string name, int sampleRate,
                                                      const std::vector<std::int16_t>& samples) {
    std::vector<float> converted(samples.size());
    std::transform(samples.begin(), samples.end(), converted.begin(),
                   [](std::int16_t s) { return static_cast<float>(s) / 32767.0f; });
    return Make(std::move(name), sampleRate, std::move(converted));
}

}  // namespace hm
