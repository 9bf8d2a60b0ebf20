// Loading a scene of 2,000 nodes and 4,000 components, and one frame of it with no work in
// its components.
#include <benchmark/benchmark.h>

#include <string>

#include "level/rotator.hpp"
#include "platform/app/engine.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/core/log.hpp"

namespace hm {

// A component with fields but no per-frame work.
class IdleProbe : public Component {
    HM_COMPONENT(IdleProbe)
public:
    float speed = 1;
    int count = 0;
    std::string label;
    // The loader fills the component through this visitor, so the names given here have to match
    // the keys that BigScene writes into each component's JSON.
    void Fields(FieldVisitor& f) override {
        f("speed", speed);
        f("count", count);
        f("label", label);
    }
};
// BigScene asks for the component by the text "IdleProbe", which this registration ties to the
// class.
HM_REGISTER_COMPONENT(IdleProbe)

namespace {

// 40 roots x 49 children = 2,000 nodes, two components each.
std::string BigScene() {
    Json nodes = Json::array();
    for (int r = 0; r < 40; ++r) {
        Json root = {{"name", "Root" + std::to_string(r)}, {"position", {r, 0, 0}}};
        // Each probe is given one field and keeps the defaults of the others: the first has speed
        // 2, count 0 and an empty label.
        root["components"] = Json::array({{{"component", "IdleProbe"}, {"speed", 2.0}}, {{"component", "IdleProbe"}, {"label", "x"}}});
        Json kids = Json::array();
        for (int c = 0; c < 49; ++c) {
            // Child5, for example, sits at (0, 5, 0) under its root and its first probe counts 5.
            // The names start again under every root, so they are not unique in the scene.
            kids.push_back({{"name", "Child" + std::to_string(c)},
                            {"position", {0, c, 0}},
                            {"components", Json::array({{{"component", "IdleProbe"}, {"count", c}},
                                                        {{"component", "IdleProbe"}, {"label", "y"}}})}});
        }
        root["children"] = std::move(kids);
        nodes.push_back(std::move(root));
    }
    return Json{{"name", "Big"}, {"nodes", std::move(nodes)}}.dump();
}

void BM_LoadScene2000Nodes(benchmark::State& state) {
    // Built once outside the loop, so generating the JSON is not timed.
    const std::string text = BigScene();
    for (auto _ : state) {
        SceneLoadResult r = LoadSceneText(text, "big.json");
        if (!r.scene) state.SkipWithError(r.error.c_str());
        // Waking the components is part of the measured load, and so is destroying r at the end of
        // each pass.
        r.scene->AwakeAll();
        benchmark::DoNotOptimize(r.scene.get());
    }
    state.counters["ms"] = benchmark::Counter(0);
}
BENCHMARK(BM_LoadScene2000Nodes)->Unit(benchmark::kMillisecond);

void BM_FrameOfIdleScene(benchmark::State& state) {
    Engine engine;
    SceneLoadResult r = LoadSceneText(BigScene(), "big.json");
    SceneManager::Activate(std::move(r.scene));
    // One frame runs before timing starts, which keeps the work done only on a scene's first frame
    // out of the figure.
    engine.Frame(1.0f / 60);
    for (auto _ : state) engine.Frame(1.0f / 60);
}
BENCHMARK(BM_FrameOfIdleScene)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hm

BENCHMARK_MAIN();
