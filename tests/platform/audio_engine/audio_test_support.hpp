// Helpers for audio tests: test tones, a backend installed for one test, and measurements
// of rendered output.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio_engine/audio_clip.hpp"
#include "platform/audio_engine/audio_output.hpp"

namespace hm::testing {

// A sine of constant level, so level and pitch of what was played can be read back.
inline ClipHandle SineClip(std::string name, double hz, double seconds, float amplitude = 0.5f, int rate = 44100) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = amplitude * static_cast<float>(std::sin(2 * M_PI * hz * static_cast<double>(i) / rate));
    return AudioClip::Make(std::move(name), rate, std::move(samples));
}

// Installs a backend for the life of the object, then puts a fresh silent one back.
template <class Backend>
class InstalledBackend {
public:
    explicit InstalledBackend(std::unique_ptr<Backend> backend) : backend_(backend.get()) {
        AudioOutput::Install(std::move(backend));
    }
    ~InstalledBackend() { AudioOutput::Install(nullptr); }
    InstalledBackend(const InstalledBackend&) = delete;
    InstalledBackend& operator=(const InstalledBackend&) = delete;
    Backend* operator->() const { return backend_; }
    Backend& get() const { return *backend_; }

private:
    Backend* backend_;
};

inline double Rms(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    double sum = 0;
    to = std::min(to, samples.size());
    if (to <= from) return 0;
    for (std::size_t i = from; i < to; ++i) sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(to - from));
}

// The frequency of a tone from its rising zero crossings.
inline double MeasuredHz(const std::vector<float>& samples, std::size_t from, std::size_t to, int rate) {
    to = std::min(to, samples.size());
    int first = -1, last = -1, crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            if (first < 0) first = int(i);
            last = int(i);
            ++crossings;
        }
    }
    if (crossings < 2) return 0;
    return (crossings - 1) * double(rate) / double(last - first);
}

}  // namespace hm::testing
