// The end panel's cost. The goal: while the panel of a won sandbox reveals its stars, score
// and gold, no frame takes over 2 ms of simulation on one core.
//
// Each iteration loads the sandbox (not timed; the sounds are made beforehand, as at the
// game's start-up), wins it with three stars (called at once, so its guards still patrol and
// every frame carries the whole level) and then times every headless frame of the reveal,
// one by one, until the panel's sequence has finished. The counters give the slowest frame
// of all iterations and the mean; the same number of frames of the level in play is the
// baseline.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "hud/game_ui_controller.hpp"
#include "level/game_manager.hpp"
#include "platform/app/engine.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/audio_engine/clip_library.hpp"
#include "platform/core/log.hpp"
#include "player/player_controller.hpp"

namespace hm {
namespace {

constexpr float kFrame = 1.0f / 60;
using Clock = std::chrono::steady_clock;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The sandbox with its first character selected (a benchmark has no profile to choose one).
// The sounds are made first, as the game makes them at start-up.
GameUiController* LoadSandbox(Engine& engine) {
    Log::SetConsoleLevel(LogLevel::Error);
    ClipLibrary::SynthesizeAll();
    SceneLoadResult r = LoadSceneText(ReadFile(AssetDatabase::Root() + "/scenes/sandbox.json"), "scenes/sandbox.json", 1);
    if (!r.scene) return nullptr;
    for (PlayerController* player : r.scene->FindObjectsOfType<PlayerController>(true)) {
        player->imISelected = true;
        break;
    }
    SceneManager::Activate(std::move(r.scene));
    engine.RunFrames(2, kFrame);
    return GameUiController::Instance.Get();
}

struct FrameTimes {
    double slowest = 0, total = 0;
    int frames = 0;
    void Add(double seconds) {
        slowest = std::max(slowest, seconds);
        total += seconds;
        ++frames;
    }
};

double TimeFrame(Engine& engine) {
    const auto start = Clock::now();
    engine.Frame(kFrame);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The slowest frame of every iteration, the mean frame, and the frames per iteration.
void Report(benchmark::State& state, const FrameTimes& times) {
    state.counters["slowest_frame_ms"] = times.slowest * 1e3;
    state.counters["mean_frame_ms"] = times.frames ? times.total / times.frames * 1e3 : 0;
    state.counters["frames"] = benchmark::Counter(times.frames, benchmark::Counter::kAvgIterations);
}

// Per iteration: loads the sandbox, lets `prepare` set it up (both untimed), then times
// frames one by one while `more` says so (at most 1000).
template <class Prepare, class More>
void MeasureSandboxFrames(benchmark::State& state, Prepare prepare, More more) {
    FrameTimes all;
    for (auto _ : state) {
        state.PauseTiming();
        Engine engine;
        GameUiController* hud = LoadSandbox(engine);
        if (!hud || !GameManager::Instance) {
            state.SkipWithError("the sandbox does not load");
            return;
        }
        prepare(*hud);
        state.ResumeTiming();
        FrameTimes times;
        while (more(*hud, times.frames) && times.frames < 1000) times.Add(TimeFrame(engine));
        state.PauseTiming();
        all.slowest = std::max(all.slowest, times.slowest);
        all.total += times.total;
        all.frames += times.frames;
        SceneManager::Shutdown();
        state.ResumeTiming();
    }
    Report(state, all);
}

constexpr int kRevealFrames = 126;  // seven transition times of 0.3 s at 60 frames a second

// Frames of the won sandbox while the end panel reveals three stars.
void BM_EndPanelReveal(benchmark::State& state) {
    MeasureSandboxFrames(
        state,
        [](GameUiController& hud) {
            GameManager::Instance->levelSettings.Score = GameManager::Instance->levelSettings.threeStarsScore;
            hud.PlayerWin();
        },
        [](GameUiController& hud, int) { return hud.currentSequence.IsActive(); });
}
BENCHMARK(BM_EndPanelReveal)->Unit(benchmark::kMillisecond)->Iterations(20);

// The same number of frames of the sandbox in play, for comparison.
void BM_SandboxInPlay(benchmark::State& state) {
    MeasureSandboxFrames(
        state, [](GameUiController&) {}, [](GameUiController&, int frames) { return frames < kRevealFrames; });
}
BENCHMARK(BM_SandboxInPlay)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace hm

BENCHMARK_MAIN();
