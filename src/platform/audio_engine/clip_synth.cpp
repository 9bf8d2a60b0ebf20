#include "platform/audio_engine/clip_synth.hpp"

#include <algorithm>
#include <string>

#include "platform/audio_engine/synth_tools.hpp"

namespace hm {

ClipHandle SynthesizeMusicLoop();  // music_synth.cpp

namespace {

using synth::Noise;
using synth::Samples;
using synth::Sweep;
using synth::Timbre;

// A clip is built from layers, each made alone, brought to a known peak and mixed in at
// its weight, so the balance of a recipe does not depend on how loud a filter leaves noise.
class Layers {
public:
    explicit Layers(double seconds) : mix_(synth::Silence(seconds)) {}
    Samples Blank() const { return Samples(mix_.size(), 0.0f); }
    void Add(Samples layer, float weight) {
        synth::Normalize(layer, 1.0f);
        for (std::size_t i = 0; i < mix_.size() && i < layer.size(); ++i) mix_[i] += weight * layer[i];
    }
    // The finished clip at this peak, with its edges faded.
    ClipHandle Finish(const char* name, float peak, float drive = 0) {
        if (drive > 0) synth::Saturate(mix_, drive);
        synth::FadeEdges(mix_, 0.001, 0.01);
        synth::Normalize(mix_, peak);
        return AudioClip::Make(name, kSynthRate, std::move(mix_));
    }

private:
    Samples mix_;
};

Samples NoiseLayer(const Layers& layers, double start, const Noise& noise) {
    Samples s = layers.Blank();
    synth::AddNoise(s, start, noise, 1.0f);
    return s;
}

Samples SweepLayer(const Layers& layers, double start, const Sweep& sweep) {
    Samples s = layers.Blank();
    synth::AddSweep(s, start, sweep, 1.0f);
    return s;
}

Samples ToneLayer(const Layers& layers, double start, double length, double hz, const Timbre& timbre) {
    Samples s = layers.Blank();
    synth::AddTone(s, start, length, hz, 1.0f, timbre);
    return s;
}

// A loud report: a bright crack, its room tail and a low thump, driven into saturation.
ClipHandle Shot() {
    Layers l(0.7);
    l.Add(NoiseLayer(l, 0, {.length = 0.12, .attack = 0.0005, .decay = 0.018, .lowpassFromHz = 9000,
                            .lowpassToHz = 3000, .highpassHz = 300, .seed = 11}), 1.0f);
    l.Add(NoiseLayer(l, 0.004, {.length = 0.69, .attack = 0.01, .decay = 0.16, .lowpassFromHz = 2500,
                                .lowpassToHz = 600, .seed = 12}), 0.35f);
    l.Add(SweepLayer(l, 0, {.fromHz = 140, .toHz = 45, .length = 0.35, .decay = 0.07}), 0.8f);
    return l.Finish("shot", 0.95f, 1.6f);
}

// Through a suppressor: a soft, dull puff and a faint mechanical click.
ClipHandle ShotSilenced() {
    Layers l(0.3);
    l.Add(NoiseLayer(l, 0, {.length = 0.28, .attack = 0.003, .decay = 0.035, .lowpassFromHz = 1400,
                            .lowpassToHz = 500, .seed = 21}), 1.0f);
    l.Add(ToneLayer(l, 0.002, 0.004, 2300, {.partials = {{1, 1}, {1.7, 0.5}}, .attack = 0.0005, .decay = 0.006,
                                            .release = 0.004}), 0.25f);
    return l.Finish("shot_silenced", 0.55f);
}

// Stepping out of cover: a short swish of air rising in colour.
ClipHandle StepOut() {
    Layers l(0.36);
    l.Add(NoiseLayer(l, 0, {.length = 0.35, .lowpassFromHz = 500, .lowpassToHz = 2600, .highpassHz = 200,
                            .swell = true, .seed = 31}), 1.0f);
    return l.Finish("step_out", 0.5f);
}

// A bullet into a wall: a hard click and a short metallic ring.
ClipHandle WallHit() {
    Layers l(0.4);
    l.Add(NoiseLayer(l, 0, {.length = 0.03, .attack = 0.0003, .decay = 0.004, .lowpassFromHz = 7000,
                            .lowpassToHz = 4000, .highpassHz = 800, .seed = 41}), 1.0f);
    const Timbre ring{.partials = {{1, 1}, {2.41, 0.6}, {3.93, 0.35}}, .attack = 0.0005, .decay = 0.07, .release = 0.05};
    l.Add(ToneLayer(l, 0.001, 0.3, 1150, ring), 0.45f);
    l.Add(SweepLayer(l, 0, {.fromHz = 220, .toHz = 90, .length = 0.08, .decay = 0.02}), 0.3f);
    return l.Finish("wall_hit", 0.7f);
}

// Off a mirror wall: the impact, then the falling whine of a deflected bullet.
ClipHandle Ricochet() {
    Layers l(0.75);
    l.Add(NoiseLayer(l, 0, {.length = 0.02, .attack = 0.0003, .decay = 0.003, .lowpassFromHz = 8000,
                            .lowpassToHz = 5000, .highpassHz = 1000, .seed = 51}), 0.7f);
    l.Add(SweepLayer(l, 0.008, {.fromHz = 2900, .toHz = 850, .length = 0.7, .decay = 0.28, .vibratoHz = 23,
                                .vibratoDepth = 0.015}), 1.0f);
    return l.Finish("ricochet", 0.6f);
}

// A bullet into a guard: a dull, meaty smack with a low punch under it, darker and shorter
// than a wall hit so the two never read alike.
ClipHandle Hit() {
    Layers l(0.3);
    l.Add(NoiseLayer(l, 0, {.length = 0.09, .attack = 0.0008, .decay = 0.022, .lowpassFromHz = 2600,
                            .lowpassToHz = 700, .highpassHz = 120, .seed = 71}), 1.0f);
    l.Add(SweepLayer(l, 0, {.fromHz = 180, .toHz = 60, .length = 0.18, .decay = 0.05}), 0.9f);
    return l.Finish("hit", 0.75f, 1.2f);
}

// A body hitting the ground: a deep, soft thump and a short scuff of dust.
ClipHandle Thud() {
    Layers l(0.45);
    l.Add(SweepLayer(l, 0, {.fromHz = 95, .toHz = 38, .length = 0.4, .decay = 0.09}), 1.0f);
    l.Add(NoiseLayer(l, 0.005, {.length = 0.2, .attack = 0.004, .decay = 0.05, .lowpassFromHz = 900,
                                .lowpassToHz = 300, .seed = 72}), 0.5f);
    return l.Finish("thud", 0.8f, 0.8f);
}

// Caught: a sharp rising two-note sting, high and hard, over a low hit.
ClipHandle Alert() {
    Layers l(0.6);
    const Timbre brass{.partials = {{1, 1}, {2, 0.6}, {3, 0.4}, {4, 0.2}}, .attack = 0.004, .decay = 0.25, .release = 0.12};
    Samples notes = l.Blank();
    synth::AddTone(notes, 0, 0.12, synth::MidiToHz(74), 1.0f, brass);     // D5
    synth::AddTone(notes, 0.11, 0.34, synth::MidiToHz(81), 1.0f, brass);  // A5
    l.Add(std::move(notes), 1.0f);
    l.Add(SweepLayer(l, 0, {.fromHz = 160, .toHz = 70, .length = 0.25, .decay = 0.08}), 0.6f);
    return l.Finish("alert", 0.7f, 0.6f);
}

// A hit bystander: a voice's short "ah!" falling in pitch, its overtones and a breath of air.
ClipHandle Cry() {
    Layers l(0.6);
    const Sweep voice{.fromHz = 620, .toHz = 360, .length = 0.55, .decay = 0.3, .vibratoHz = 6.5, .vibratoDepth = 0.025};
    l.Add(SweepLayer(l, 0.01, voice), 1.0f);
    Sweep overtone = voice;
    overtone.fromHz *= 2;
    overtone.toHz *= 2;
    l.Add(SweepLayer(l, 0.01, overtone), 0.45f);
    l.Add(NoiseLayer(l, 0, {.length = 0.5, .attack = 0.02, .decay = 0.2, .lowpassFromHz = 3000, .lowpassToHz = 1200,
                            .highpassHz = 400, .seed = 61}), 0.2f);
    return l.Finish("cry", 0.6f, 0.8f);
}

// Interface taps: a short bright blip; the back tap sits lower.
ClipHandle Blip(const char* name, double hz) {
    Layers l(0.07);
    const Timbre blip{.partials = {{1, 1}, {2, 0.2}}, .attack = 0.0008, .decay = 0.012, .release = 0.01};
    l.Add(ToneLayer(l, 0, 0.05, hz, blip), 1.0f);
    l.Add(NoiseLayer(l, 0, {.length = 0.006, .attack = 0.0002, .decay = 0.0015, .highpassHz = 2000, .seed = 61}), 0.2f);
    return l.Finish(name, 0.6f);
}

// A panel appearing: a quick upward pop.
ClipHandle Pop() {
    Layers l(0.13);
    l.Add(SweepLayer(l, 0, {.fromHz = 320, .toHz = 980, .length = 0.12, .decay = 0.03}), 1.0f);
    return l.Finish("pop", 0.6f);
}

// Bell partials for the reward sounds.
const Timbre kBell{.partials = {{1, 1}, {2.0, 0.45}, {3.01, 0.22}, {4.17, 0.08}}, .attack = 0.002, .decay = 0.32,
                   .release = 0.2};

// A star earned: two bell notes a fifth apart.
ClipHandle Star() {
    Layers l(1.0);
    Samples notes = l.Blank();
    synth::AddTone(notes, 0, 0.5, synth::MidiToHz(84), 1.0f, kBell);      // C6
    synth::AddTone(notes, 0.09, 0.6, synth::MidiToHz(91), 0.85f, kBell);  // G6
    l.Add(std::move(notes), 1.0f);
    return l.Finish("star", 0.6f);
}

// A rating shown at the level's end: a quick upward sparkle of three short bell notes.
ClipHandle Rating() {
    Layers l(0.6);
    const Timbre sparkle{.partials = kBell.partials, .attack = 0.001, .decay = 0.09, .release = 0.08};
    Samples notes = l.Blank();
    const int run[] = {88, 92, 95};  // E6 G#6 B6
    for (int i = 0; i < 3; ++i) synth::AddTone(notes, i * 0.055, 0.2, synth::MidiToHz(run[i]), 1.0f - 0.15f * i, sparkle);
    l.Add(std::move(notes), 1.0f);
    return l.Finish("rating", 0.55f);
}

// Gold: the familiar two-step chirp of a square-ish tone.
ClipHandle Coin() {
    Layers l(0.5);
    const Timbre square{.partials = {{1, 1}, {3, 0.33f}, {5, 0.2f}, {7, 0.14f}}, .attack = 0.001, .decay = 0,
                        .release = 0.01};
    const Timbre tail{.partials = square.partials, .attack = 0.001, .decay = 0.12, .release = 0.05};
    Samples notes = l.Blank();
    synth::AddTone(notes, 0, 0.07, synth::MidiToHz(83), 1.0f, square);  // B5
    synth::AddTone(notes, 0.075, 0.32, synth::MidiToHz(88), 1.0f, tail);  // E6
    l.Add(std::move(notes), 1.0f);
    return l.Finish("coin", 0.45f);
}

// Level won: a rising major arpeggio that settles on the chord.
ClipHandle Win() {
    Layers l(1.8);
    const Timbre triangle{.partials = {{1, 1}, {3, 0.11f}, {5, 0.04f}}, .attack = 0.004, .decay = 0.5, .release = 0.15};
    Samples notes = l.Blank();
    const int arpeggio[] = {72, 76, 79, 84};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) synth::AddTone(notes, i * 0.12, 0.14, synth::MidiToHz(arpeggio[i]), 0.8f, triangle);
    const Timbre chord{.partials = triangle.partials, .attack = 0.01, .decay = 0.7, .release = 0.3};
    for (int note : {72, 76, 79, 84}) synth::AddTone(notes, 0.5, 0.95, synth::MidiToHz(note), 0.5f, chord);
    l.Add(std::move(notes), 1.0f);
    return l.Finish("win", 0.7f);
}

// Level lost: three falling notes, the last one sagging.
ClipHandle Lose() {
    Layers l(1.5);
    const Timbre soft{.partials = {{1, 1}, {2, 0.3f}, {3, 0.15f}}, .attack = 0.01, .decay = 0.4, .release = 0.12};
    Samples notes = l.Blank();
    synth::AddTone(notes, 0, 0.25, synth::MidiToHz(67), 1.0f, soft);     // G4
    synth::AddTone(notes, 0.28, 0.25, synth::MidiToHz(63), 1.0f, soft);  // Eb4
    l.Add(std::move(notes), 1.0f);
    l.Add(SweepLayer(l, 0.56, {.fromHz = synth::MidiToHz(60), .toHz = synth::MidiToHz(58), .length = 0.9,
                               .decay = 0.45, .vibratoHz = 5, .vibratoDepth = 0.01}), 0.9f);
    return l.Finish("lose", 0.6f);
}

struct Recipe {
    std::string_view name;
    ClipHandle (*make)();
};

const Recipe kRecipes[] = {
    {"shot", Shot},
    {"shot_silenced", ShotSilenced},
    {"step_out", StepOut},
    {"wall_hit", WallHit},
    {"ricochet", Ricochet},
    {"hit", Hit},
    {"thud", Thud},
    {"alert", Alert},
    {"cry", Cry},
    {"click", [] { return Blip("click", 1500); }},
    {"back", [] { return Blip("back", 950); }},
    {"pop", Pop},
    {"star", Star},
    {"rating", Rating},
    {"coin", Coin},
    {"win", Win},
    {"lose", Lose},
    {"music", SynthesizeMusicLoop},
};

}  // namespace

ClipHandle SynthesizeClip(std::string_view name) {
    for (const Recipe& r : kRecipes)
        if (r.name == name) return r.make();
    return nullptr;
}

const std::vector<std::string_view>& SynthesizedClipNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const Recipe& r : kRecipes) out.push_back(r.name);
        return out;
    }();
    return names;
}

}  // namespace hm
