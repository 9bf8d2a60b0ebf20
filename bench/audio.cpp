// What the game's sound costs: making every built-in clip at start-up, an effect played on
// the shared source, and mixing a second of sixteen voices on OpenAL Soft's loopback.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio_engine/audio_output.hpp"
#include "platform/audio_engine/audio_source.hpp"
#include "platform/audio_engine/clip_synth.hpp"
#include "platform/audio_engine/loopback_backend.hpp"
#include "platform/audio_engine/silent_backend.hpp"
#include "platform/core/scene.hpp"

namespace hm {
namespace {

ClipHandle Tone(double hz) {
    std::vector<float> samples(44100 * 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.2f * static_cast<float>(std::sin(2 * M_PI * hz * static_cast<double>(i) / 44100));
    return AudioClip::Make("tone", 44100, std::move(samples));
}

void BM_SynthesizeEveryClip(benchmark::State& state) {
    for (auto _ : state)
        for (std::string_view name : SynthesizedClipNames()) benchmark::DoNotOptimize(SynthesizeClip(name));
}
BENCHMARK(BM_SynthesizeEveryClip)->Unit(benchmark::kMillisecond);

// Pitch, volume and a one-shot on the shared source, as every click and shot does.
void BM_PlayEffectOnSharedSource(benchmark::State& state) {
    AudioOutput::Install(std::make_unique<SilentBackend>());
    Scene scene;
    auto* source = scene.CreateNode("Speaker")->AddComponent<AudioSource>();
    ClipHandle clip = SynthesizeClip("click");
    int played = 0;
    for (auto _ : state) {
        source->SetPitch(1.7f);
        source->SetVolume(0.5f);
        source->PlayOneShot(clip);
        if (++played % 16 == 0) source->Stop();
    }
    scene.Unload();
    AudioOutput::Install(nullptr);
}
BENCHMARK(BM_PlayEffectOnSharedSource);

void BM_MixOneSecondOfSixteenVoices(benchmark::State& state) {
    std::string error;
    std::unique_ptr<LoopbackBackend> loopback = LoopbackBackend::Open(44100, error);
    if (!loopback) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int v = 0; v < 16; ++v) loopback->Start(v, {Tone(200 + 37 * v), 0.5f, 1.0f + 0.05f * v, true});
    for (auto _ : state) benchmark::DoNotOptimize(loopback->Render(44100));
}
BENCHMARK(BM_MixOneSecondOfSixteenVoices)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hm

BENCHMARK_MAIN();
