/*
 * Builds sounds by adding generated samples into a caller's buffer. AddTone, AddSweep and AddNoise
 * share one pattern: turn times into frames, compute an envelope and a waveform for each frame,
 * and let Mix add the result. Since they add without limiting, layers can rise above 1. Normalize,
 * FadeEdges and Saturate then rework the finished buffer in place, so their order changes the
 * result.
 */
#include "platform/audio_engine/synth_tools.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio_engine/clip_synth.hpp"
#include "platform/core/random.hpp"

namespace hm::synth {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kRate = kSynthRate;

// Mixes one sample in at frame `i` from `first`; past the end it wraps or is dropped.
void Mix(Samples& out, std::size_t first, std::size_t i, float value, bool wrap) {
    std::size_t at = first + i;
    if (at >= out.size()) {
        if (!wrap || out.empty()) return;
        // In a buffer of 100 frames, frame 25 of a sound starting at 90 lands on 15. The remainder
        // also handles sounds longer than the whole buffer.
        at %= out.size();
    }
    out[at] += value;
}

// A smooth fall from 1 to 0 over `release` seconds after the note's length.
double ReleaseGain(double t, double length, double release) {
    if (t <= length) return 1;
    if (release <= 0) return 0;
    // Half a cosine period: the gain is 0.5 midway through the release, and the cap at 1 holds it
    // at 0 afterwards.
    const double x = std::min((t - length) / release, 1.0);
    return 0.5 * (1 + std::cos(x * kTwoPi / 2));
}

double AttackDecay(double t, double attack, double decay) {
    const double rise = attack > 0 ? std::min(t / attack, 1.0) : 1.0;
    const double fall = decay > 0 ? std::exp(-std::max(t - attack, 0.0) / decay) : 1.0;
    return rise * fall;
}

// The share of the gap to its input that a one-pole filter closes on each sample. The floor of 1
// Hz keeps it above zero, so the filter always moves.
double OnePoleCoefficient(double hz) { return 1 - std::exp(-kTwoPi * std::max(hz, 1.0) / kRate); }

}  // namespace

// Negative times count as 0, since converting a negative number to an unsigned size would not give
// a usable count.
std::size_t Frames(double seconds) { return static_cast<std::size_t>(std::llround(std::max(seconds, 0.0) * kRate)); }

Samples Silence(double seconds) { return Samples(Frames(seconds), 0.0f); }

// Note 69 is 440 Hz and every 12 notes double it, so 81 is 880 Hz.
double MidiToHz(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

void AddTone(Samples& out, double start, double length, double hz, float amplitude, const Timbre& timbre, bool wrap) {
    const std::size_t first = Frames(start);
    // The release comes on top of the length, so a tone of 1 s with a 0.05 s release covers 1.05 s
    // of the buffer.
    const std::size_t count = Frames(length + timbre.release);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double level = AttackDecay(t, timbre.attack, timbre.decay) * ReleaseGain(t, length, timbre.release);
        double value = 0;
        for (const Partial& p : timbre.partials) value += p.amplitude * std::sin(kTwoPi * hz * p.ratio * t);
        Mix(out, first, i, static_cast<float>(amplitude * level * value), wrap);
    }
}

void AddSweep(Samples& out, double start, const Sweep& sweep, float amplitude, bool wrap) {
    const std::size_t first = Frames(start);
    const std::size_t count = Frames(sweep.length);
    const double ratio = sweep.toHz / sweep.fromHz;
    double phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double progress = t / sweep.length;
        // Equal times give equal pitch ratios: from 400 to 100 Hz the halfway pitch is 200, not
        // 250. Both ends must be above zero for this.
        double hz = sweep.fromHz * std::pow(ratio, progress);
        if (sweep.vibratoHz > 0) hz *= 1 + sweep.vibratoDepth * std::sin(kTwoPi * sweep.vibratoHz * t);
        // The phase is summed step by step because the pitch keeps changing; multiplying the
        // current pitch by the time would bend the glide.
        phase += kTwoPi * hz / kRate;
        // Unlike a tone's release, this 10 ms fade lies inside the sweep's length.
        const double level = AttackDecay(t, 0.001, sweep.decay) * ReleaseGain(t, sweep.length - 0.01, 0.01);
        Mix(out, first, i, static_cast<float>(amplitude * level * std::sin(phase)), wrap);
    }
}

void AddNoise(Samples& out, double start, const Noise& noise, float amplitude, bool wrap) {
    // Made anew from the seed on each call, so no generator state carries over between sounds.
    SeededRandom random(noise.seed);
    const std::size_t first = Frames(start);
    const std::size_t count = Frames(noise.length);
    const double ratio = noise.lowpassToHz / noise.lowpassFromHz;
    const double highpass = noise.highpassHz > 0 ? OnePoleCoefficient(noise.highpassHz) : 0;
    double low = 0, low2 = 0, rumble = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double progress = t / noise.length;
        const double white = random.NextUnit() * 2 - 1;
        // Two poles, so the cutoff is heard as a colour rather than a faint tilt.
        const double a = OnePoleCoefficient(noise.lowpassFromHz * std::pow(ratio, progress));
        low += a * (white - low);
        low2 += a * (low - low2);
        double value = low2;
        if (highpass > 0) {
            // The high-pass tracks the slow part of the signal with another one-pole filter and
            // subtracts it.
            rumble += highpass * (value - rumble);
            value -= rumble;
        }
        // The squared sine is 0 at both ends, 0.5 at a quarter of the length and 1 in the middle;
        // attack and decay are ignored in this case.
        double level = noise.swell ? std::pow(std::sin(progress * kTwoPi / 2), 2)
                                   : AttackDecay(t, noise.attack, noise.decay);
        level *= ReleaseGain(t, noise.length - 0.005, 0.005);
        Mix(out, first, i, static_cast<float>(amplitude * level * value), wrap);
    }
}

// With a largest sample of 0.5 and a peak of 0.9, everything is scaled by 1.8. The clamp trims
// rounding overshoot and needs a peak that is not negative.
void Normalize(Samples& samples, float peak) {
    float largest = 0;
    for (float s : samples) largest = std::max(largest, std::fabs(s));
    if (largest <= 0) return;
    const float scale = peak / largest;
    for (float& s : samples) s = std::clamp(s * scale, -peak, peak);
}

// Each fade is cut to the buffer's size, and where the two overlap their gains multiply. A fade-in
// of 4 frames uses 0, 0.25, 0.5 and 0.75, so the outermost sample is silent.
void FadeEdges(Samples& samples, double fadeIn, double fadeOut) {
    const std::size_t in = std::min(Frames(fadeIn), samples.size());
    const std::size_t out = std::min(Frames(fadeOut), samples.size());
    for (std::size_t i = 0; i < in; ++i) samples[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (std::size_t i = 0; i < out; ++i) samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

void Saturate(Samples& samples, float drive) {
    // tanh keeps the result within -1 to 1: with a drive of 2, a sample of 0.5 becomes about 0.76.
    for (float& s : samples) s = std::tanh(s * drive);
}

}  // namespace hm::synth
