// The music loop: four bars of a minor-key progression (Am F C G) at 100 beats a minute
// with a pad, a bass line, a soft lead, a soft kick and a light hat. Every note is written
// into a circular buffer, so the tails of the last bar ring on into the first and the loop
// has no seam.
#include <string>

#include "platform/audio_engine/clip_synth.hpp"
#include "platform/audio_engine/synth_tools.hpp"

namespace hm {
namespace {

using synth::MidiToHz;
using synth::Samples;
using synth::Timbre;

constexpr double kBeat = 60.0 / 100.0;  // seconds
constexpr int kBars = 4;
constexpr int kBeatsPerBar = 4;
constexpr double kLoopSeconds = kBars * kBeatsPerBar * kBeat;

struct Bar {
    int chord[3];  // MIDI notes of the pad
    int bass;
};
constexpr Bar kBarsOfTheLoop[kBars] = {
    {{57, 60, 64}, 45},  // Am
    {{53, 57, 60}, 41},  // F
    {{55, 60, 64}, 48},  // C
    {{55, 59, 62}, 43},  // G
};

struct LeadNote {
    int midi;
    double beats;
};
// Four bars of four beats each.
constexpr LeadNote kLead[] = {
    {76, 1}, {72, 0.5}, {74, 0.5}, {76, 1}, {69, 1},
    {72, 1}, {69, 0.5}, {72, 0.5}, {77, 1.5}, {76, 0.5},
    {79, 1}, {76, 0.5}, {72, 0.5}, {76, 1}, {74, 1},
    {74, 1}, {71, 0.5}, {74, 0.5}, {79, 1.5}, {74, 0.5},
};

const Timbre kPad{.partials = {{1, 1}, {2, 0.3f}, {3, 0.08f}}, .attack = 0.35, .decay = 0, .release = 0.5};
const Timbre kBass{.partials = {{1, 1}, {2, 0.35f}, {3, 0.12f}}, .attack = 0.008, .decay = 0.45, .release = 0.06};
const Timbre kLeadTone{.partials = {{1, 1}, {2, 0.12f}, {3, 0.05f}}, .attack = 0.02, .decay = 0.9, .release = 0.12};

void AddPadAndBass(Samples& loop) {
    for (int bar = 0; bar < kBars; ++bar) {
        const double start = bar * kBeatsPerBar * kBeat;
        for (int note : kBarsOfTheLoop[bar].chord)
            synth::AddTone(loop, start, kBeatsPerBar * kBeat - 0.1, MidiToHz(note), 0.055f, kPad, true);
        // Bass on beats 1, 2-and, 3 and 4.
        for (double beat : {0.0, 1.5, 2.0, 3.0})
            synth::AddTone(loop, start + beat * kBeat, 0.45 * kBeat, MidiToHz(kBarsOfTheLoop[bar].bass), 0.22f, kBass, true);
    }
}

void AddLead(Samples& loop) {
    double beat = 0;
    for (const LeadNote& n : kLead) {
        synth::AddTone(loop, beat * kBeat, n.beats * kBeat * 0.9, MidiToHz(n.midi), 0.16f, kLeadTone, true);
        beat += n.beats;
    }
}

void AddDrums(Samples& loop) {
    const int beats = kBars * kBeatsPerBar;
    for (int beat = 0; beat < beats; ++beat) {
        const double at = beat * kBeat;
        if (beat % 2 == 0)
            synth::AddSweep(loop, at, {.fromHz = 110, .toHz = 42, .length = 0.22, .decay = 0.09}, 0.3f, true);
        synth::AddNoise(loop, at + kBeat / 2,
                        {.length = 0.06, .attack = 0.001, .decay = 0.012, .lowpassFromHz = 9000, .lowpassToHz = 9000,
                         .highpassHz = 5000, .seed = 700u + static_cast<unsigned>(beat)},
                        0.25f, true);
    }
}

}  // namespace

// Most of a headless start went into this loop that no one hears: it is made when first read.
ClipHandle SynthesizeMusicLoop() {
    return AudioClip::Deferred("music", kSynthRate, synth::Frames(kLoopSeconds), [] {
        Samples loop = synth::Silence(kLoopSeconds);
        AddPadAndBass(loop);
        AddLead(loop);
        AddDrums(loop);
        // No edge fades: the loop is continuous across its end by construction.
        synth::Normalize(loop, 0.8f);
        return loop;
    });
}

}  // namespace hm
