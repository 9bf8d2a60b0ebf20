// Canvases drawn over the picture: images in their rectangles, later elements over earlier
// ones, higher sorting orders over lower, radial fills, the round sprites, and text.
#include <gtest/gtest.h>

#include "platform/app/engine.hpp"
#include "platform/assets/scene_manager.hpp"
#include "window/gl_test_context.hpp"

namespace hm {
namespace {

using testing_gl::GlTestContext;

// The rectangles in kHud are laid out for this size, one unit to a pixel.
constexpr int kWidth = 270, kHeight = 480;

// Panel spans x 10 to 110 and Cover x 60 to 110, so Cover hides Panel's right half. Back is listed
// after Front but has the lower sorting order: drawn in list order, its full-screen magenta would
// hide everything else.
constexpr const char* kHud = R"({"name": "Hud", "nodes": [
  {"name": "Front", "components": [{"component": "Canvas", "sortingOrder": 1}, {"component": "RectTransform"}],
   "children": [
    {"name": "Panel", "components": [
      {"component": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [10, 10], "sizeDelta": [100, 50]},
      {"component": "Image", "color": [0, 0, 1, 1]}]},
    {"name": "Cover", "components": [
      {"component": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [60, 10], "sizeDelta": [50, 50]},
      {"component": "Image", "color": [1, 0, 0, 1]}]},
    {"name": "Dial", "components": [
      {"component": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [150, 10], "sizeDelta": [100, 100]},
      {"component": "Image", "color": [0, 1, 0, 1], "fillMethod": 1, "fillAmount": 0.5, "fillOrigin": 2}]},
    {"name": "Knob", "components": [
      {"component": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [10, 200], "sizeDelta": [100, 100]},
      {"component": "Image", "sprite": "circle", "color": [1, 1, 1, 1]}]},
    {"name": "Label", "components": [
      {"component": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [10, 350], "sizeDelta": [250, 60]},
      {"component": "Text", "text": "HHHH", "fontSize": 40, "color": [1, 1, 0, 1]}]}]},
  {"name": "Back", "components": [{"component": "Canvas", "sortingOrder": -1}, {"component": "RectTransform"}],
   "children": [
    {"name": "Backdrop", "components": [
      {"component": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"component": "Image", "color": [1, 0, 1, 1]}]}]}
]})";

// Allows 0.05 a channel, about 13 of 255 levels, for rounding in the picture. Alpha is not
// compared.
bool Near(Color c, Color expected) {
    return std::fabs(c.r - expected.r) < 0.05f && std::fabs(c.g - expected.g) < 0.05f && std::fabs(c.b - expected.b) < 0.05f;
}

TEST(CanvasRendering, ImagesFillsSpritesAndTextLieWhereTheirRectanglesAre) {
    Engine engine;
    GlTestContext gl(kWidth, kHeight);
    ASSERT_TRUE(gl.ok()) << gl.error();
    auto loaded = LoadSceneText(kHud, "hud");
    ASSERT_TRUE(loaded.scene) << loaded.error;
    Scene* scene = SceneManager::Activate(std::move(loaded.scene));
    // One frame starts the scene before it is drawn.
    engine.Frame(1.0f / 60);
    Image frame = gl.Draw(*scene);
    // Screen points from the bottom left, as the layout places them.
    auto at = [&](int x, int y) { return testing_gl::PixelAtScreen(frame, {float(x), float(y), 0}); };
    const Color blue{0, 0, 1, 1}, red{1, 0, 0, 1}, green{0, 1, 0, 1}, magenta{1, 0, 1, 1}, white{1, 1, 1, 1};

    EXPECT_TRUE(Near(at(30, 35), blue));
    // x = 85 lies in both Panel and Cover, while x = 30 above lies in Panel alone.
    EXPECT_TRUE(Near(at(85, 35), red)) << "a later element lies over an earlier one";
    EXPECT_TRUE(Near(at(130, 35), magenta)) << "the lower canvas shows between the elements";
    // The dial's centre is (200, 60), so x = 225 is in its filled right half and x = 175 in the
    // empty left half.
    EXPECT_TRUE(Near(at(225, 60), green)) << "half a clockwise fill from the top covers the right half";
    EXPECT_TRUE(Near(at(175, 60), magenta));
    EXPECT_TRUE(Near(at(60, 250), white)) << "the circle's centre";
    // This point is about 66 from the circle's centre at (60, 250), outside its radius of 50 but
    // still within the rectangle.
    EXPECT_TRUE(Near(at(13, 203), magenta)) << "the circle leaves its rectangle's corners";

    // The scan starts at y = 300, where the knob's rectangle ends, so only the label and the
    // backdrop lie in it.
    int yellow = 0, strayYellow = 0;
    for (int y = 300; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Letter edges blended with the magenta behind them fail this test, so only solid
            // yellow is counted.
            if (!Near(at(x, y), {1, 1, 0, 1})) continue;
            const bool inside = x >= 10 && x < 260 && y >= 350 && y < 410;
            (inside ? yellow : strayYellow)++;
        }
    // A loose floor, so the count does not hang on the exact shapes of the letters.
    EXPECT_GT(yellow, 200) << "the label's letters are drawn";
    EXPECT_EQ(strayYellow, 0) << "and only inside its rectangle";

    scene->Find("Front/Panel")->SetActive(false);
    // Drawn again with no engine frame between, so the change must show at once: the point that
    // was blue now shows the backdrop.
    frame = gl.Draw(*scene);
    EXPECT_TRUE(Near(at(30, 35), magenta)) << "an inactive element is not drawn";
}

}  // namespace
}  // namespace hm
