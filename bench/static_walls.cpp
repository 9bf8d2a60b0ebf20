// What a frame's simulation costs as a level grows: the sandbox level with 70 and with 7,000
// static walls. The goal: the walls that never move cost (almost) nothing, so the larger level's
// frame costs under 1.5 times the smaller one's, on the lean frame paths (the old ones, which
// trace every view cone's mesh headless, are measured beside them). And many colliders on one node cost in
// proportion to their number: 1,000 and 8,000 boxes on one node, from start to end and moving.
//
// The frame is the engine's whole headless frame (input, physics steps, every component,
// animation, late update); the walls stand in a grid beside the level, each a node with a box
// collider and a mesh, as a level's walls are.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/app/engine.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "figure_reporter.hpp"
#include "platform/core/frame_paths.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "player/player_controller.hpp"

namespace hm {
namespace {

constexpr float kFrame = 1.0f / 60;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The sandbox with its first character playing (a benchmark has no profile to choose one),
// or an empty level when the asset folder is not at hand.
Scene* LoadSandbox(benchmark::State& state) {
    Log::SetConsoleLevel(LogLevel::Error);
    SceneLoadResult r = LoadSceneText(ReadFile(AssetDatabase::Root() + "/scenes/sandbox.json"), "scenes/sandbox.json");
    if (!r.scene) {
        state.SetLabel("no sandbox: an empty level");
        r = LoadSceneText(R"({"name": "Empty", "nodes": []})", "bench/empty.json");
    }
    for (PlayerController* player : r.scene->FindObjectsOfType<PlayerController>(true)) {
        player->imISelected = true;
        break;
    }
    return SceneManager::Activate(std::move(r.scene));
}

// `count` walls in rows of 50, three units apart, 200 units beside the level.
void AddStaticWalls(Scene& scene, int count) {
    Node* walls = scene.CreateNode("BenchWalls");
    walls->SetPosition({200, 0, 0});
    for (int i = 0; i < count; ++i) {
        Node* wall = scene.CreateNode("Wall" + std::to_string(i), walls);
        wall->SetLocalPosition({static_cast<float>(i % 50) * 3.0f, 1, static_cast<float>(i / 50) * 3.0f});
        wall->AddComponent<BoxCollider>()->SetSize({2, 2, 0.5f});
        wall->AddComponent<MeshFilter>();
        wall->AddComponent<MeshRenderer>();
    }
}

// Arguments: the walls, and 1 for the lean frame paths or 0 for the old ones.
void BM_SandboxFrameWithStaticWalls(benchmark::State& state) {
    FramePaths::SetLean(state.range(1) != 0);
    Engine engine;
    Scene* scene = LoadSandbox(state);
    AddStaticWalls(*scene, static_cast<int>(state.range(0)));
    engine.RunFrames(30, kFrame);  // started, settled
    for (auto _ : state) engine.Frame(kFrame);
    SceneManager::Shutdown();
    FramePaths::SetLean(true);
}
BENCHMARK(BM_SandboxFrameWithStaticWalls)
    ->Args({70, 0})
    ->Args({7000, 0})
    ->Args({70, 1})
    ->Args({7000, 1})
    ->Unit(benchmark::kMicrosecond);

// `count` unit boxes on one node, two units apart in a cube around it (a crowded prop: they
// touch nothing, so Bullet's own cost of overlapping boxes stays out of the figure).
Node* AddCrowdedNode(Scene& scene, int count) {
    Node* crowded = scene.CreateNode("Crowded");
    const int side = static_cast<int>(std::ceil(std::cbrt(static_cast<double>(count))));
    for (int i = 0; i < count; ++i) {
        const Vector3 center{static_cast<float>(i % side), static_cast<float>(i / side % side),
                             static_cast<float>(i / (side * side))};
        crowded->AddComponent<BoxCollider>()->SetCenter(center * 2.0f);
    }
    return crowded;
}

Scene* EmptyLevel() {
    SceneLoadResult r = LoadSceneText(R"({"name": "Crowded", "nodes": []})", "bench/crowded.json");
    return SceneManager::Activate(std::move(r.scene));
}

// The node's boxes made, brought into the world and unloaded: a level's start and end.
void BM_StartAndEndOfManyCollidersOnOneNode(benchmark::State& state) {
    for (auto _ : state) {
        Engine engine;
        AddCrowdedNode(*EmptyLevel(), static_cast<int>(state.range(0)));
        engine.Frame(kFrame);
        SceneManager::Shutdown();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StartAndEndOfManyCollidersOnOneNode)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond);

// The node slides to and fro every frame: every one of its boxes moves (a tenth of a unit, so
// no box sweeps through its neighbours, which would measure their distance, not their number).
void BM_FrameOfManyCollidersOnOneMovingNode(benchmark::State& state) {
    Engine engine;
    Node* crowded = AddCrowdedNode(*EmptyLevel(), static_cast<int>(state.range(0)));
    engine.RunFrames(2, kFrame);
    long frame = 0;
    for (auto _ : state) {
        crowded->SetPosition({(++frame % 2) * 0.1f, 0, 0});
        engine.Frame(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    SceneManager::Shutdown();
}
BENCHMARK(BM_FrameOfManyCollidersOnOneMovingNode)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hm

int main(int argc, char** argv) {
    return hm::RunBenchmarksWithFigures(argc, argv, [](hm::FigureReporter& reporter) {
        for (const char* paths : {"0", "1"}) {
            const double few = reporter.nanoseconds[std::string("BM_SandboxFrameWithStaticWalls/70/") + paths];
            const double many = reporter.nanoseconds[std::string("BM_SandboxFrameWithStaticWalls/7000/") + paths];
            if (few <= 0 || many <= 0) continue;
            const bool lean = paths[0] == '1';
            std::printf("%s frame paths: sandbox frame with 70 walls %.1f us, with 7,000 %.1f us: %.2fx%s\n",
                        lean ? "Lean" : "Old ", few / 1e3, many / 1e3, many / few, lean ? " (goal < 1.5x)" : "");
        }
    });
}
