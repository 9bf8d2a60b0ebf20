// The building blocks of clip synthesis: tones made of partials, pitch sweeps and
// filtered noise, each mixed into a sample buffer at a start time. With `wrap`, what runs
// past the end of the buffer continues at its start, which is how a loop is made seamless.
#pragma once

#include <cstdint>
#include <vector>

namespace hm::synth {

using Samples = std::vector<float>;

std::size_t Frames(double seconds);
Samples Silence(double seconds);
double MidiToHz(int midiNote);

struct Partial {
    double ratio;  // of the fundamental
    float amplitude;
};

// How a tone sounds: its partials and its envelope (in seconds). `decay` is the time
// constant of an exponential fall from the attack on; 0 holds the level until release.
struct Timbre {
    std::vector<Partial> partials;
    double attack = 0.005;
    double decay = 0;
    double release = 0.05;
};

// A tone of `length` seconds from `start`, followed by its release.
void AddTone(Samples& out, double start, double length, double hz, float amplitude, const Timbre& timbre,
             bool wrap = false);

// A sine whose pitch glides exponentially from `fromHz` to `toHz` over `length` seconds.
struct Sweep {
    double fromHz;
    double toHz;
    double length;
    double decay;           // exponential level fall, time constant in seconds
    double vibratoHz = 0;   // optional wobble of the pitch
    double vibratoDepth = 0;  // as a fraction of the pitch
};
void AddSweep(Samples& out, double start, const Sweep& sweep, float amplitude, bool wrap = false);

// Noise through a low-pass whose cutoff glides from `fromHz` to `toHz`, and an optional
// high-pass. `swell` shapes the level as a rise and fall over the length (a whoosh);
// otherwise it attacks and decays like a hit.
struct Noise {
    double length;
    double attack = 0.001;
    double decay = 0.05;
    double lowpassFromHz = 8000;
    double lowpassToHz = 8000;
    double highpassHz = 0;
    bool swell = false;
    std::uint64_t seed = 1;
};
void AddNoise(Samples& out, double start, const Noise& noise, float amplitude, bool wrap = false);

// Scales the buffer so its largest sample is `peak` (a silent buffer stays silent).
void Normalize(Samples& samples, float peak);
// Short linear fades at both ends, against clicks when a clip starts and stops.
void FadeEdges(Samples& samples, double fadeIn, double fadeOut);
// Gentle saturation: rounds off peaks the way a loud report compresses.
void Saturate(Samples& samples, float drive);

}  // namespace hm::synth
