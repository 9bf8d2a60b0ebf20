// Five files within the loader's other limits that once stalled the game for 20 to 100 s
// each, timed from reading the file to its first frame and from the scene's unload (or to
// the refusal of the file): goal under 2 s each. The frames played in between (60) give the
// cost of a frame of play.
//   - a guard whose patrol route is overridden by 100,000 node references;
//   - one node carrying 20,000 RectTransforms;
//   - 30,000 box colliders heaped in one place;
//   - a bone body holding 30,000 colliders;
//   - 100 guards standing in one place.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "figure_reporter.hpp"
#include "platform/app/engine.hpp"
#include "platform/assets/json_fields.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/log.hpp"

namespace hm {
namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kFrames = 60;

std::string Scene(Json nodes) { return Json{{"name", "Stall"}, {"nodes", std::move(nodes)}}.dump(); }

std::string OverriddenRoute() {
    Json route = Json::array();
    for (int i = 0; i < 100000; ++i) route.push_back("Guard");
    return Scene(Json::array({{{"name", "Guard"},
                               {"prefab", "prefabs/enemies/guard.json"},
                               {"overrides", Json::array({{{"component", "EnemyController"},
                                                           {"fields", {{"positions", route}}}}})}}}));
}

std::string RectTransformsOnOneNode() {
    Json components = Json::array();
    for (int i = 0; i < 20000; ++i) components.push_back({{"component", "RectTransform"}});
    return Scene(Json::array({{{"name", "Panel"}, {"components", components}}}));
}

Json BoxNode(int i) { return {{"name", "Box" + std::to_string(i)}, {"components", Json::array({{{"component", "BoxCollider"}}})}}; }

std::string BoxesInOnePlace() {
    Json nodes = Json::array();
    for (int i = 0; i < 30000; ++i) nodes.push_back(BoxNode(i));
    return Scene(nodes);
}

std::string BoneOfManyColliders() {
    Json children = Json::array();
    for (int i = 0; i < 30000; ++i) children.push_back(BoxNode(i));
    return Scene(Json::array({{{"name", "Bone"},
                               {"components", Json::array({{{"component", "Rigidbody"}, {"isKinematic", true}}})},
                               {"children", children}}}));
}

std::string GuardsInOnePlace() {
    Json nodes = Json::array();
    for (int i = 0; i < 100; ++i) nodes.push_back({{"name", "Guard" + std::to_string(i)}, {"prefab", "prefabs/enemies/guard.json"}});
    return Scene(nodes);
}

// Loading (with its first frame) and unloading is the iteration's time; the frames played
// in between are timed apart, as the cost of a frame of play.
void PlayStallFile(benchmark::State& state, const std::string& text) {
    Log::SetConsoleLevel(LogLevel::Error);
    Engine engine;
    bool refused = false;
    double playSeconds = 0;
    for (auto _ : state) {
        LogCapture quiet;
        SceneLoadResult load = LoadSceneText(text, "scenes/stall.json");
        refused = !load.scene;
        if (!load.scene) continue;
        SceneManager::Activate(std::move(load.scene));
        engine.Frame(kFrame);
        state.PauseTiming();
        const auto start = std::chrono::steady_clock::now();
        engine.RunFrames(kFrames, kFrame);
        playSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.ResumeTiming();
        SceneManager::Activate(std::make_unique<hm::Scene>("Empty"));
    }
    state.counters["refused"] = refused ? 1 : 0;
    state.counters["ms_per_frame"] = playSeconds * 1000 / kFrames;
}

void BM_OverrideOf100000References(benchmark::State& state) { PlayStallFile(state, OverriddenRoute()); }
void BM_NodeWith20000RectTransforms(benchmark::State& state) { PlayStallFile(state, RectTransformsOnOneNode()); }
void BM_30000BoxCollidersInOnePlace(benchmark::State& state) { PlayStallFile(state, BoxesInOnePlace()); }
void BM_BoneWith30000Colliders(benchmark::State& state) { PlayStallFile(state, BoneOfManyColliders()); }
void BM_100GuardsInOnePlace(benchmark::State& state) { PlayStallFile(state, GuardsInOnePlace()); }

BENCHMARK(BM_OverrideOf100000References)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_NodeWith20000RectTransforms)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_30000BoxCollidersInOnePlace)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BoneWith30000Colliders)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_100GuardsInOnePlace)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace hm

int main(int argc, char** argv) {
    return hm::RunBenchmarksWithFigures(argc, argv, [](hm::FigureReporter& reporter) {
        for (const auto& [name, nanoseconds] : reporter.nanoseconds) {
            auto& counters = reporter.counters[name];
            if (counters["refused"] != 0) {
                std::printf("%s: refused in %.0f ms (goal < 2000 ms)\n", name.c_str(), nanoseconds / 1e6);
            } else {
                std::printf("%s: loaded, first frame and unloaded in %.0f ms (goal < 2000 ms); %.1f ms a frame of play\n",
                            name.c_str(), nanoseconds / 1e6, counters["ms_per_frame"]);
            }
        }
    });
}
