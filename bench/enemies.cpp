// Ten guards in a walled 60 × 60 level, each with a 90° view cone: one frame of simulation
// (input, physics steps, the guards' states and patrols, the animation pass, the searches
// every 0.2 s), headless, as a level runs. Goal: < 1 ms a frame. The same level with 40
// guards: the simulation grows with the work, so 40 cost at most 4.4 times what 10 do. Both
// are measured on the lean frame paths and on the old ones (which also trace every cone's
// mesh headless), side by side.
// A second figure rebuilds the ten view meshes alone and counts the memory allocations made
// once the meshes are warm: the goal is none.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "figure_reporter.hpp"
#include "enemy/enemy_controller.hpp"
#include "enemy/field_of_view.hpp"
#include "platform/app/engine.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/frame_paths.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"

namespace {
std::atomic<long> gAllocations{0};
}  // namespace

// Every allocation of the program is counted, so a measured stretch shows whether it allocated.
// (The compiler cannot see that these deletes pair with the malloc below.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace hm {
namespace {

constexpr int kGuards = 10;
constexpr int kManyGuards = 40;
constexpr float kFrame = 1.0f / 60;

std::string Wall(const std::string& name, float x, float z, float sx, float sz) {
    return R"(, {"name": ")" + name + R"(", "layer": "Obstacle", "position": [)" + std::to_string(x) + ", 1.5, " +
           std::to_string(z) + R"(], "components": [{"component": "BoxCollider", "size": [)" + std::to_string(sx) +
           ", 3, " + std::to_string(sz) + "]}]}";
}

// The level: four outer walls, a grid of inner walls and pillars, the player shut in a walled
// pen where no guard sees him, and `guards` guards patrolling squares among the walls, five to
// a row (the first ten as they always stood, more in rows between them).
std::string LevelText(int guards) {
    std::string text = R"({"nodes": [
      {"name": "Level", "components": [{"component": "GameManager", "levelSettings": {"RemainingBullets": 5},
        "scoreList": {"Shoot": 10, "KillEnemy": 100, "RemainingBullet": 50, "EnemyTracking": 20}}],
       "children": [{"name": "Positions", "components": [{"component": "PositionsManager",
         "positions": "Level/Positions/Routes"}], "children": [{"name": "Routes"}]}]},
      {"name": "Ground", "layer": "Ground", "position": [0, -0.5, 0], "components": [
        {"component": "BoxCollider", "size": [60, 1, 60]}]})";
    text += Wall("North", 0, 30, 60, 0.5f) + Wall("South", 0, -30, 60, 0.5f) + Wall("East", 30, 0, 0.5f, 60) +
            Wall("West", -30, 0, 0.5f, 60);
    int n = 0;
    for (int i = -2; i <= 2; ++i)
        for (int j = -2; j <= 2; ++j) {
            const float x = static_cast<float>(i) * 11 + 5, z = static_cast<float>(j) * 11 + 5;
            text += (n % 2) ? Wall("Inner" + std::to_string(n), x, z, 4, 0.4f)
                            : Wall("Pillar" + std::to_string(n), x, z, 0.8f, 0.8f);
            ++n;
        }
    // The player's pen in a corner.
    text += Wall("PenA", -26, -24, 6, 0.4f) + Wall("PenB", -24, -26, 0.4f, 6);
    text += R"(, {"name": "Rio", "layer": "Player", "position": [-28, 0, -28], "components": [
        {"component": "PlayerController", "imISelected": true},
        {"component": "CapsuleCollider", "isTrigger": true, "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]}]})";
    constexpr float kRows[] = {-8, 14, -24, 3, 22, -16, 8.5f, -2};
    for (int g = 0; g < guards; ++g) {
        const float x = static_cast<float>(g % 5) * 11 - 20;
        const float z = kRows[static_cast<std::size_t>(g / 5) % std::size(kRows)];
        text += R"(, {"prefab": "prefabs/enemies/guard.json", "name": "Guard)" + std::to_string(g) +
                R"(", "position": [)" + std::to_string(x) + ", 0, " + std::to_string(z) + R"(], "overrides": [
           {"node": "Positions/P0", "fields": {"position": [0, 0, 6]}},
           {"node": "Positions/P1", "fields": {"position": [6, 0, 6]}},
           {"node": "Positions/P2", "fields": {"position": [6, 0, 0]}},
           {"node": "Positions/P3", "fields": {"position": [0, 0, 0]}}]})";
    }
    return text + "]}";
}

struct Level {
    std::unique_ptr<Engine> engine;
    Scene* scene = nullptr;
    std::vector<FieldOfView*> cones;
};

// The level with that many guards, on the frame paths asked for; loaded again when either
// differs from the one loaded.
Level& LoadedLevel() {
    static Level level;
    return level;
}

// Unloads the level before the program's statics go (the scene manager's among them).
void ReleaseTheLevel() {
    SceneManager::Shutdown();
    LoadedLevel() = Level{};
}

Level& TheLevel(int guards = kGuards, bool lean = true) {
    Level& level = LoadedLevel();
    static int loadedGuards = 0;
    static bool loadedLean = true;
    if (level.engine && loadedGuards == guards && loadedLean == lean) return level;
    FramePaths::SetLean(lean);
    loadedGuards = guards;
    loadedLean = lean;
    SceneManager::Shutdown();
    level = Level{};
    level = [guards] {
        Level l;
        Log::SetConsoleLevel(LogLevel::Warning);
        l.engine = std::make_unique<Engine>();
        SceneLoadResult load = LoadSceneText(LevelText(guards), "bench_guards.json");
        if (!load.scene) {
            std::fprintf(stderr, "%s\n", load.error.c_str());
            std::exit(1);
        }
        l.scene = SceneManager::Activate(std::move(load.scene));
        l.engine->RunFrames(120, kFrame);  // warm: every cone built, searches running, guards walking
        l.cones = l.scene->FindObjectsOfType<FieldOfView>();
        return l;
    }();
    return level;
}

// Arguments: the guards, and 1 for the lean frame paths or 0 for the old ones.
void BM_GuardsOneFrame(benchmark::State& state) {
    Level& l = TheLevel(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) l.engine->Frame(kFrame);
    int walking = 0;
    for (const EnemyController* guard : l.scene->FindObjectsOfType<EnemyController>())
        walking += guard->State() == EnemyState::Walk || guard->State() == EnemyState::Idle;
    state.counters["patrolling"] = walking;
    state.counters["cones"] = static_cast<double>(l.cones.size());
}
BENCHMARK(BM_GuardsOneFrame)
    ->Args({kGuards, 0})
    ->Args({kManyGuards, 0})
    ->Args({kGuards, 1})
    ->Args({kManyGuards, 1})
    ->Unit(benchmark::kMicrosecond);

// The ten view meshes rebuilt, and the allocations that made.
void BM_TenViewMeshesRebuilt(benchmark::State& state) {
    Level& l = TheLevel(kGuards, true);
    const long before = gAllocations.load();
    long rays = 0;
    for (auto _ : state)
        for (FieldOfView* cone : l.cones) {
            cone->DrawFieldOfView();
            rays += cone->lastRayCount();
        }
    state.counters["allocs_per_frame"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(state.iterations());
    state.counters["rays_per_frame"] = static_cast<double>(rays) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TenViewMeshesRebuilt)->Unit(benchmark::kMicrosecond);


}  // namespace
}  // namespace hm

int main(int argc, char** argv) {
    const int code = hm::RunBenchmarksWithFigures(argc, argv, [](hm::FigureReporter& reporter) {
        auto frame = [&](int guards, bool lean) {
            return reporter.nanoseconds["BM_GuardsOneFrame/" + std::to_string(guards) + "/" + (lean ? "1" : "0")];
        };
        const double meshes = reporter.nanoseconds["BM_TenViewMeshesRebuilt"];
        for (bool lean : {false, true}) {
            const double ten = frame(hm::kGuards, lean), many = frame(hm::kManyGuards, lean);
            if (ten <= 0 || many <= 0) continue;
            std::printf("%s frame paths: 10 guards %.3f ms a frame (goal < 1 ms), 40 guards %.3f ms: %.2fx%s\n",
                        lean ? "Lean" : "Old ", ten / 1e6, many / 1e6, many / ten, lean ? " (goal <= 4.4x)" : "");
        }
        if (meshes > 0)
            std::printf("Their ten view meshes rebuilt: %.3f ms, %.1f allocations a frame once warm (goal 0)\n",
                        meshes / 1e6, reporter.counters["BM_TenViewMeshesRebuilt"]["allocs_per_frame"]);
    });
    hm::ReleaseTheLevel();
    return code;
}
