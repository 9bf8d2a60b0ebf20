// The UI's per-frame costs: laying out a paragraph of text, and finding the topmost target
// under a press in a HUD of 300 graphics on two canvases.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/render/text_layout.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/graphic.hpp"

namespace hm {
namespace {

void BM_LayoutParagraph(benchmark::State& state) {
    const Font* font = Font::Default();
    if (!font) {
        // SkipWithError only marks the run as failed and does not leave the function, so the
        // return is what keeps the null font from being dereferenced below.
        state.SkipWithError("DejaVu Sans is not installed");
        return;
    }
    const std::string text =
        "Collect stars to open the forest. Every level pays gold for the bullets you did not spend, "
        "and three stars for a clean run. Special stock: silenced shots, curved shots, slow motion.";
    TextLayoutOptions options;
    options.fontSize = 28;
    options.width = 400;
    options.height = 300;
    options.alignX = TextAlignX::Center;
    for (auto _ : state) benchmark::DoNotOptimize(LayoutText(*font, text, options));
    // The items are bytes of text, which equal characters here because the paragraph is plain
    // ASCII.
    state.SetItemsProcessed(state.iterations() * static_cast<long>(text.size()));
}
BENCHMARK(BM_LayoutParagraph);

// Two canvases of 15 panels, each panel an image with 9 items on it: 2 x 15 x (1 + 9) = 300
// graphics.
std::string HudScene() {
    Json nodes = Json::array();
    for (int c = 0; c < 2; ++c) {
        // Both canvases hold the same layout, so their graphics coincide and the sorting order, 0
        // or 1, is what tells them apart.
        Json canvas = {{"name", "Canvas" + std::to_string(c)},
                       {"components", Json::array({{{"component", "Canvas"}, {"sortingOrder", c}},
                                                   {{"component", "RectTransform"}}})}};
        Json panels = Json::array();
        for (int p = 0; p < 15; ++p) {
            // Each panel is shifted by (10, 20) from the one before, from (-70, -150) to (70,
            // 130). At 300 by 200 they overlap up to nine apart, so a point can lie under many of
            // them.
            Json panel = {{"name", "Panel" + std::to_string(p)},
                          {"components", Json::array({{{"component", "RectTransform"},
                                                       {"anchoredPosition", {p * 10 - 70, p * 20 - 150}},
                                                       {"sizeDelta", {300, 200}}},
                                                      {{"component", "Image"}}})}};
            Json items = Json::array();
            for (int i = 0; i < 9; ++i)
                items.push_back({{"name", "Item" + std::to_string(i)},
                                 {"components", Json::array({{{"component", "RectTransform"},
                                                              {"anchoredPosition", {i * 25 - 100, 0}},
                                                              {"sizeDelta", {20, 20}}},
                                                             {{"component", i % 2 ? "Text" : "Image"}}})}});
            // Items run from x = -100 to 100 in steps of 25 and are 20 wide, leaving gaps of 5.
            // Even ones are images and odd ones texts, five and four to a panel.
            panel["children"] = std::move(items);
            panels.push_back(std::move(panel));
        }
        canvas["children"] = std::move(panels);
        nodes.push_back(std::move(canvas));
    }
    return Json{{"name", "Hud"}, {"nodes", std::move(nodes)}}.dump();
}

void BM_RaycastHud(benchmark::State& state) {
    auto result = LoadSceneText(HudScene(), "hud");
    if (!result.scene) {
        state.SkipWithError(result.error.c_str());
        return;
    }
    // The move empties result.scene, so the returned pointer is the one to use from here on.
    Scene* scene = SceneManager::Activate(std::move(result.scene));
    ui::EventSystem* events = ui::EventSystem::Of(*scene);
    for (auto _ : state) benchmark::DoNotOptimize(events->RaycastTopmost({270, 480}));
    // Counted from the loaded scene after the timed loop: a figure other than 300 means the HUD
    // was not built as intended. It has to come before Shutdown, while the scene is still active.
    state.counters["graphics"] = static_cast<double>(ui::GraphicsInDrawOrder(*scene).size());
    SceneManager::Shutdown();
}
BENCHMARK(BM_RaycastHud);

}  // namespace
}  // namespace hm

BENCHMARK_MAIN();
