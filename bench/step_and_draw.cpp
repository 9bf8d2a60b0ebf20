// What a display frame costs, in its two parts: one step of the game (1/60 s of play: input,
// physics, every component, animation) and one drawn frame (the nodes blended between the last
// two steps, the level drawn with OpenGL and finished). A 60 Hz display pays one of each per
// frame; a 120 Hz display a drawn frame every frame and a step every other; a 30 Hz display two
// steps per drawn frame. Measured on the first port level with a known player's profile, its
// guards patrolling. The drawn frame needs a display (make bench runs under Xvfb without one).
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "figure_reporter.hpp"
#include "platform/app/drawn_poses.hpp"
#include "platform/app/engine.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/screen.hpp"
#include "platform/store/preference_store.hpp"
#include "profile/player_prefs_contoller.hpp"
#include "profile/profile_keys.hpp"
#include "profile/zorvik_player_prefs.hpp"
#include "window/gl_test_context.hpp"

namespace hm {
namespace {

constexpr const char* kLevel = "scenes/levels/port_01.json";
constexpr int kWidth = 540, kHeight = 960;

// A known player's profile and the level, for the benchmark's length.
struct PlayingLevel {
    PlayingLevel() {
        Log::SetConsoleLevel(LogLevel::Error);
        Screen::SetSize(kWidth, kHeight);
        ZorvikPlayerPrefs::SetKeys(LoadProfileKeys(DefaultProfileKeysPath()));
        store = PreferenceStore::InMemory();
        ZorvikPlayerPrefs::SetStore(store.get());
        PlayerPrefsContoller::WriteFirstRunDefaultsIfFresh();
        engine = std::make_unique<Engine>();
        error = SceneManager::LoadFileNow(kLevel);
        for (int i = 0; i < 60 && error.empty(); ++i) engine->Step();
    }
    ~PlayingLevel() {
        engine.reset();
        ZorvikPlayerPrefs::SetStore(nullptr);
    }
    std::unique_ptr<PreferenceStore> store;
    std::unique_ptr<Engine> engine;
    std::string error;
};

void BM_Step(benchmark::State& state) {
    PlayingLevel level;
    if (!level.error.empty()) {
        state.SkipWithError(level.error.c_str());
        return;
    }
    for (auto _ : state) level.engine->Step();
}
BENCHMARK(BM_Step)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The poses kept before a step and blended for a picture, without the drawing: what a display
// faster than the steps adds to each.
void BM_BlendPoses(benchmark::State& state) {
    PlayingLevel level;
    if (!level.error.empty()) {
        state.SkipWithError(level.error.c_str());
        return;
    }
    DrawnPoses poses;
    for (auto _ : state) {
        poses.RememberBeforeStep();
        level.engine->Step();
        poses.DrawBlended(0.5f, [] {});
    }
}
BENCHMARK(BM_BlendPoses)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_DrawnFrame(benchmark::State& state) {
    testing_gl::GlTestContext gl(kWidth, kHeight);
    if (!gl.ok()) {
        state.SkipWithError(("no OpenGL to draw with: " + gl.error()).c_str());
        return;
    }
    PlayingLevel level;
    if (!level.error.empty()) {
        state.SkipWithError(level.error.c_str());
        return;
    }
    DrawnPoses poses;
    poses.RememberBeforeStep();
    level.engine->Step();
    Scene* scene = SceneManager::GetActiveScene();
    for (auto _ : state) {
        poses.DrawBlended(0.5f, [&] { gl.renderer()->DrawFrame({scene, &SceneManager::PersistentScene()}, kWidth, kHeight); });
        glFinish();
    }
}
BENCHMARK(BM_DrawnFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace hm

int main(int argc, char** argv) {
    return hm::RunBenchmarksWithFigures(argc, argv, [](const hm::FigureReporter& r) {
        // Timed in real time, the benchmarks report as "BM_Step/real_time".
        auto ms = [&](const std::string& name) {
            auto it = r.nanoseconds.find(name + "/real_time");
            return it == r.nanoseconds.end() ? -1.0 : it->second / 1e6;
        };
        const double step = ms("BM_Step"), blend = ms("BM_BlendPoses"), drawn = ms("BM_DrawnFrame");
        std::printf("one step of %s: %.3f ms (with its poses kept and blended: %.3f ms)\n", hm::kLevel, step, blend);
        if (drawn >= 0) std::printf("one drawn frame of it at %dx%d: %.3f ms\n", hm::kWidth, hm::kHeight, drawn);
        else std::printf("one drawn frame: not measured (no display)\n");
    });
}
