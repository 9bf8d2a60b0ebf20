// The safe-area fit: the anchors are the safe area's share of the screen, so a panel with zero
// offsets fills exactly the safe area, whatever the notch previewed with --safe-area.
#include "services/zorvik_safe_area_fitter.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/screen.hpp"
#include "platform/ui/rect_transform.hpp"
#include "services/device_services_scene.hpp"

namespace hm {
namespace {

TEST(SafeAreaAnchors, ArePartsOfTheScreen) {
    struct Case {
        SafeArea area;
        Vector2 min, max;
    };
    const Case cases[] = {
        {{0, 90, 1080, 2220}, {0, 0.0375f}, {1, 0.9625f}},  // a phone's notch and home bar
        {{0, 0, 1080, 2400}, {0, 0}, {1, 1}},               // the whole screen
        {{108, 0, 864, 2400}, {0.1f, 0}, {0.9f, 1}},         // curved sides
    };
    for (const Case& c : cases) {
        const SafeAreaAnchors anchors = ZorvikSafeAreaFitter::AnchorsFor(1080, 2400, c.area);
        EXPECT_NEAR(anchors.min.x, c.min.x, 1e-6f);
        EXPECT_NEAR(anchors.min.y, c.min.y, 1e-6f);
        EXPECT_NEAR(anchors.max.x, c.max.x, 1e-6f);
        EXPECT_NEAR(anchors.max.y, c.max.y, 1e-6f);
    }
}

class SafeAreaFitterTest : public testing::DeviceServicesTest {
protected:
    // A canvas with one panel below it, its rectangle anchored from `min` to `max`, fitted by
    // the ZorvikSafeAreaFitter.
    RectTransform* LoadFittedPanel(const std::string& min, const std::string& max) {
        Scene* scene = Load(R"({"name": "Canvas", "components": [{"component": "Canvas"}, {"component": "RectTransform"}],
            "children": [{"name": "Safe", "components": [
                {"component": "RectTransform", "anchorMin": )" + min + R"(, "anchorMax": )" + max + R"(, "sizeDelta": [0, 0]},
                {"component": "ZorvikSafeAreaFitter"}]}]})");
        return scene->Find("Canvas/Safe")->GetComponent<RectTransform>();
    }
    void TearDown() override {
        Screen::SetSafeAreaInsets({});
        Screen::SetSize(540, 960);
        testing::DeviceServicesTest::TearDown();
    }
};

TEST_F(SafeAreaFitterTest, APanelFitsTheInsetsOfThePreviewedNotchAtCreation) {
    Screen::SetSize(1080, 2400);
    Screen::SetSafeAreaInsets({0, 90, 0, 90});
    RectTransform* rect = LoadFittedPanel("[0.5, 0.5]", "[0.5, 0.5]");
    EXPECT_NEAR(rect->anchorMin().y, 0.0375f, 1e-6f);
    EXPECT_NEAR(rect->anchorMax().y, 0.9625f, 1e-6f);
    const Rect fitted = rect->ScreenRect();
    EXPECT_NEAR(fitted.y, 90, 0.5f);
    EXPECT_NEAR(fitted.max().y, 2310, 0.5f);
    EXPECT_NEAR(fitted.width, 1080, 0.5f);
}

// A resized window or a new notch is followed at the next frame: the panel never keeps the fit
// of a screen that is gone.
TEST_F(SafeAreaFitterTest, APanelFitsAgainWhenTheScreenOrItsSafeAreaChanges) {
    Screen::SetSize(1080, 2400);
    Screen::SetSafeAreaInsets({0, 90, 0, 90});
    RectTransform* rect = LoadFittedPanel("[0, 0]", "[1, 1]");
    Screen::SetSafeAreaInsets({0, 0, 0, 240});
    Frames(1);
    EXPECT_NEAR(rect->anchorMin().y, 0.1f, 1e-6f);
    EXPECT_NEAR(rect->anchorMax().y, 1, 1e-6f);
    Screen::SetSize(1080, 1200);
    Frames(1);
    EXPECT_NEAR(rect->anchorMin().y, 0.2f, 1e-6f);
}

// A control anchored to an edge keeps its place against the safe area's edge: a top bar
// stands below the notch, a bottom-right button above the home bar and off the curved side.
TEST_F(SafeAreaFitterTest, AControlAnchoredToAnEdgeKeepsItsPlaceAgainstTheSafeAreasEdge) {
    Screen::SetSize(1000, 2000);
    Screen::SetSafeAreaInsets({100, 200, 0, 100});
    Scene* scene = Load(R"({"name": "Canvas", "components": [{"component": "Canvas"}, {"component": "RectTransform"}],
        "children": [
          {"name": "TopBar", "components": [
            {"component": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 150]},
            {"component": "ZorvikSafeAreaAnchors"}]},
          {"name": "Corner", "components": [
            {"component": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
             "anchoredPosition": [-10, 10], "sizeDelta": [80, 80]},
            {"component": "ZorvikSafeAreaAnchors"}]}]})");
    const Rect bar = scene->Find("Canvas/TopBar")->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(bar.max().y, 1800, 0.5f) << "below the 200-pixel notch";
    EXPECT_NEAR(bar.height, 150, 0.5f);
    EXPECT_NEAR(bar.x, 100, 0.5f);
    EXPECT_NEAR(bar.width, 900, 0.5f);
    const Rect corner = scene->Find("Canvas/Corner")->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(corner.max().x, 990, 0.5f);
    EXPECT_NEAR(corner.y, 110, 0.5f) << "above the 100-pixel home bar";
    // The next screen fits from the scene's anchors, not from the last fit.
    Screen::SetSafeAreaInsets({});
    Frames(1);
    const Rect again = scene->Find("Canvas/TopBar")->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(again.max().y, 2000, 0.5f);
    EXPECT_NEAR(again.width, 1000, 0.5f);
}

}  // namespace
}  // namespace hm
