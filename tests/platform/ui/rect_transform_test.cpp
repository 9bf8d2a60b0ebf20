// Laying out UI rectangles: anchors, pivot, anchored position and size against the parent,
// the canvas's scale factor, and the node moving with its anchored position.
#include <gtest/gtest.h>

#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/screen.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"

namespace hm {
namespace {

// Sets the screen size for one scope and puts the old one back. The initializer list reads the
// current size before the body replaces it, so the destructor restores what stood there and a
// test's size does not carry over into the next test.
class ScreenSize {
public:
    ScreenSize(int w, int h) : w_(Screen::width()), h_(Screen::height()) { Screen::SetSize(w, h); }
    ~ScreenSize() { Screen::SetSize(w_, h_); }

private:
    int w_, h_;
};

// The rectangle's lower-left and upper-right corners on screen.
Rect ScreenRectOf(const RectTransform& rt) {
    auto corners = rt.GetWorldCorners();
    return Rect::MinMax({corners[0].x, corners[0].y}, {corners[2].x, corners[2].y});
}

// Compares position and size one number at a time, within a thousandth, because the layout is
// worked out in floats. The checks are EXPECT, so one failure reports every number that is off,
// each with the case's label.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& label) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << label;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << label;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << label;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << label;
}

// The order of the members matters: screen_ is built first, so the canvas wakes on a 400 × 200
// screen, and destroyed last, so the scene is gone before the old size returns. canvas_ points at
// a component on a node of scene_ and is valid only as long as the scene.
class RectLayout : public ::testing::Test {
protected:
    RectLayout() : screen_(400, 200) {
        scene_.AwakeAll();  // components made from now on wake at once, as in a running game
        Node* root = scene_.CreateNode("Canvas");
        canvas_ = root->AddComponent<Canvas>();
        root->AddComponent<RectTransform>();
    }
    // With no parent given, the node goes directly under the canvas. The RectTransform keeps its
    // defaults, which several tests lean on: anchors and pivot at the centre, no offset, and 100 ×
    // 100 units.
    RectTransform* Child(Node* parent = nullptr) {
        return scene_.CreateNode("Child", parent ? parent : &canvas_->node())->AddComponent<RectTransform>();
    }
    ScreenSize screen_;
    Scene scene_;
    Canvas* canvas_ = nullptr;
};

struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;  // on a 400 × 200 screen
};

TEST_F(RectLayout, AnchorsPivotPositionAndSizePlaceTheRectangle) {
    // The size is the span between the anchors plus sizeDelta, and the pivot lands at its own
    // fraction of that span plus anchoredPosition. For the left column the anchors span 0 × 200,
    // so the size is 60 × (200 - 100) = 60 × 100. The pivot (0, 0.5) lands at (15, 100), and half
    // the height below it gives the lower-left corner (15, 50).
    const LayoutCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {150, 75, 100, 50}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {290, 130, 100, 50}},
        {"pivot top-left at the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 50}, {200, 50, 100, 50}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 380, 160}},
        {"stretched with an offset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {5, -5}, {0, 0}, {5, -5, 400, 200}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {0, 170, 400, 30}},
        {"left column", {0, 0}, {0, 1}, {0, 0.5f}, {15, 0}, {60, -100}, {15, 50, 60, 100}},
    };
    // Every case adds another child to the same canvas. Siblings do not affect one another, since
    // each is laid out against the parent alone.
    for (const LayoutCase& c : cases) {
        RectTransform* rt = Child();
        rt->SetAnchorMin(c.anchorMin);
        rt->SetAnchorMax(c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchoredPosition);
        ExpectRect(ScreenRectOf(*rt), c.expected, c.name);
        ExpectRect(rt->ScreenRect(), c.expected, std::string(c.name) + " (screen rect)");
        EXPECT_EQ(rt->anchoredPosition(), c.anchoredPosition) << c.name;
    }
}

TEST_F(RectLayout, NestedRectanglesAreLaidOutInTheirParent) {
    RectTransform* panel = Child();
    panel->SetAnchorMin({0, 0});
    panel->SetAnchorMax({0, 0});
    panel->SetPivot({0, 0});
    panel->SetSizeDelta({200, 100});
    panel->SetAnchoredPosition({100, 50});  // covers (100, 50)-(300, 150)
    RectTransform* inner = Child(&panel->node());
    inner->SetAnchorMin({0.5f, 0});
    inner->SetAnchorMax({1, 1});
    inner->SetPivot({0, 0});
    inner->SetSizeDelta({-10, -10});
    // The anchors span the panel from x = 200 to 300 and y = 50 to 150. Taking 10 off each side
    // length leaves 90 × 90, and the pivot at (0, 0) keeps the lower-left corner at (200, 50).
    ExpectRect(ScreenRectOf(*inner), {200, 50, 90, 90}, "right half of the panel, less 10");
    // Nothing is called on the inner rectangle here, so its corners must follow the parent by
    // themselves: half of 100 is 50, less 10 is 40 wide, starting at 100 + 50 = 150.
    panel->SetSizeDelta({100, 100});  // the inner rectangle stretches with it
    ExpectRect(ScreenRectOf(*inner), {150, 50, 40, 90}, "after the panel shrank");
}

TEST_F(RectLayout, TheRectangleInItsCanvasIsInCanvasUnitsAboutTheCentre) {
    canvas_->constantScaleFactor = 2;
    // The canvas woke in the fixture before the factor was changed, and assigning a plain field
    // runs no code, so the pose is brought up to date by hand before anything is measured.
    canvas_->UpdatePose();
    RectTransform* panel = Child();
    panel->SetSizeDelta({100, 50});
    panel->SetAnchoredPosition({20, 10});
    RectTransform* inner = Child(&panel->node());
    inner->SetAnchorMin({0, 0});
    inner->SetAnchorMax({0.5f, 1});
    inner->SetSizeDelta({0, 0});
    // The panel is centred on (20, 10), so it runs from (-30, -15) to (70, 35), and its left half
    // is 50 × 50. On screen that corner is (200, 100) + 2 × (-30, -15) = (140, 70).
    ExpectRect(inner->RectInCanvas(), {-30, -15, 50, 50}, "left half of the panel");
    ExpectRect(ScreenRectOf(*inner), {140, 70, 100, 100}, "the same on screen, at a scale of 2");
}

TEST_F(RectLayout, MovingTheNodeMovesTheAnchoredPositionAndAChangeOfPivotKeepsIt) {
    RectTransform* rt = Child();
    rt->SetAnchoredPosition({10, 10});
    Vector3 p = rt->node().localPosition();
    rt->node().SetLocalPosition({p.x, p.y + 30, p.z});  // what a tween of the local height does
    EXPECT_EQ(rt->anchoredPosition(), Vector2(10, 40));
    // The anchored position is where the pivot sits, so a new pivot leaves the number alone and
    // shifts the rectangle instead: its lower-left corner goes from (160, 90) to (210, 140).
    rt->SetPivot({0, 0});
    EXPECT_EQ(rt->anchoredPosition(), Vector2(10, 40));
    ExpectRect(ScreenRectOf(*rt), {210, 140, 100, 100}, "pivot at the lower-left corner");
}

TEST_F(RectLayout, SizeWithCurrentAnchorsGivesTheAskedSize) {
    RectTransform* rt = Child();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0.5f, 1});
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 50);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 20);
    EXPECT_EQ(rt->rect().size(), Vector2(50, 20));
    // The anchors span 200 × 200 of the canvas, so a width of 50 needs a sizeDelta of 50 - 200 =
    // -150, and a height of 20 needs -180.
    EXPECT_EQ(rt->sizeDelta(), Vector2(-150, -180));
}

// The constant counts only for ConstantPixelSize, and the match only for MatchWidthOrHeight, which
// is the default so that most cases can leave the last field out.
struct ScaleCase {
    const char* name;
    int screenWidth, screenHeight;
    ScaleMode mode;
    float constant;
    float match;
    float expected;
    ScreenMatchMode screenMatch = ScreenMatchMode::MatchWidthOrHeight;
};

TEST(CanvasScale, FactorFollowsTheReferenceResolutionAndTheMatch) {
    // The reference is 1080 × 1920, so a 1080 × 960 screen has the ratios 1 and 0.5. Half way
    // between them is the geometric mean, √(1 × 0.5) ≈ 0.7071, not the average 0.75. The tablet's
    // ratios are about 1.42 and 1.07, and expanding takes the second.
    const ScaleCase cases[] = {
        {"constant", 540, 960, ScaleMode::ConstantPixelSize, 2, 0, 2},
        {"half the reference, width", 540, 960, ScaleMode::ScaleWithScreenSize, 1, 0, 0.5f},
        {"half the reference, height", 540, 960, ScaleMode::ScaleWithScreenSize, 1, 1, 0.5f},
        {"wide screen matched by width", 1080, 960, ScaleMode::ScaleWithScreenSize, 1, 0, 1},
        {"wide screen matched by height", 1080, 960, ScaleMode::ScaleWithScreenSize, 1, 1, 0.5f},
        {"wide screen half way", 1080, 960, ScaleMode::ScaleWithScreenSize, 1, 0.5f, 0.70710678f},
        {"match beyond 1 counts as 1", 1080, 960, ScaleMode::ScaleWithScreenSize, 1, 3, 0.5f},
        // Expanding keeps the whole reference on screen: the smaller of the two ratios.
        {"tall phone expanded", 1080, 2400, ScaleMode::ScaleWithScreenSize, 1, 0.5f, 1, ScreenMatchMode::Expand},
        {"tablet expanded", 1536, 2048, ScaleMode::ScaleWithScreenSize, 1, 0, 2048.0f / 1920, ScreenMatchMode::Expand},
        {"wide desktop expanded", 1920, 1080, ScaleMode::ScaleWithScreenSize, 1, 0, 0.5625f, ScreenMatchMode::Expand},
        // Shrinking covers the screen with the reference: the larger ratio.
        {"tall phone shrunk", 1080, 2400, ScaleMode::ScaleWithScreenSize, 1, 0, 1.25f, ScreenMatchMode::Shrink},
    };
    for (const ScaleCase& c : cases) {
        ScreenSize screen(c.screenWidth, c.screenHeight);
        Scene scene;
        scene.AwakeAll();
        Node* root = scene.CreateNode("Canvas");
        auto* canvas = root->AddComponent<Canvas>();
        canvas->uiScaleMode = c.mode;
        canvas->constantScaleFactor = c.constant;
        canvas->referenceResolution = {1080, 1920};
        canvas->matchWidthOrHeight = c.match;
        canvas->screenMatchMode = c.screenMatch;
        // AddComponent woke the canvas with its default settings, so the pose must be updated once
        // all the fields are set and before the box is measured.
        canvas->UpdatePose();
        EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-5f) << c.name;
        // A 100-unit square in the centre covers 100 × factor pixels, centred on the screen.
        auto* rt = scene.CreateNode("Box", root)->AddComponent<RectTransform>();
        Rect r = ScreenRectOf(*rt);
        EXPECT_NEAR(r.width, 100 * c.expected, 1e-3f) << c.name;
        EXPECT_NEAR(r.center().x, c.screenWidth * 0.5f, 1e-3f) << c.name;
        EXPECT_NEAR(r.center().y, c.screenHeight * 0.5f, 1e-3f) << c.name;
    }
}

TEST(CanvasScale, AZeroOrBrokenReferenceFallsBackToOne) {
    ScreenSize screen(540, 960);
    Scene scene;
    auto* canvas = scene.CreateNode("Canvas")->AddComponent<Canvas>();
    canvas->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    // A reference width of 0 would mean dividing by zero; the factor becomes 1 instead, as it does
    // below for a constant of 0, which would shrink the whole canvas to nothing.
    canvas->referenceResolution = {0, 1920};
    EXPECT_EQ(canvas->scaleFactor(), 1.0f);
    canvas->uiScaleMode = ScaleMode::ConstantPixelSize;
    canvas->constantScaleFactor = 0;
    EXPECT_EQ(canvas->scaleFactor(), 1.0f);
}

// The inner canvas sets its own factor and a world-space mode, and neither takes effect: both
// answers come from the root canvas. The factor of 3 is read without UpdatePose, so scaleFactor()
// follows the fields as they are when it is called.
TEST(CanvasScale, ANestedCanvasUsesItsRootsScaleAndMode) {
    ScreenSize screen(540, 960);
    Scene scene;
    Node* root = scene.CreateNode("Canvas");
    auto* outer = root->AddComponent<Canvas>();
    outer->constantScaleFactor = 3;
    outer->sortingOrder = 5;
    auto* inner = scene.CreateNode("Inner", root)->AddComponent<Canvas>();
    inner->constantScaleFactor = 1;
    inner->renderMode = RenderMode::WorldSpace;
    EXPECT_EQ(&inner->rootCanvas(), outer);
    EXPECT_EQ(inner->scaleFactor(), 3.0f);
    EXPECT_TRUE(inner->IsScreenSpace());
}

TEST(CanvasScale, ACameraCanvasWithoutACameraActsAsAnOverlay) {
    Scene scene;
    auto* canvas = scene.CreateNode("Canvas")->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    // The renderMode field keeps what was asked for, while EffectiveRenderMode gives the mode in
    // force. Code that takes the event camera must expect null here.
    EXPECT_EQ(canvas->EffectiveRenderMode(), RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(canvas->eventCamera(), nullptr);
}

TEST(RectTransformFile, ATreeFromASceneFileIsLaidOutWhenItWakes) {
    ScreenSize screen(400, 200);
    auto result = LoadSceneText(R"({"name": "Ui", "nodes": [
        {"name": "Canvas", "components": [
            {"component": "Canvas", "uiScaleMode": 1, "referenceResolution": [800, 400]},
            {"component": "RectTransform"}],
         "children": [
            {"name": "Bar", "components": [{"component": "RectTransform",
                "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 60]}]}]}]})");
    // This has to be an ASSERT: after a failed load there is no scene to activate or search, and
    // the test must stop.
    ASSERT_TRUE(result.scene) << result.error;
    // The manager takes over the scene and hands back a plain pointer, so scene and bar may be
    // used only until Shutdown.
    Scene* scene = SceneManager::Activate(std::move(result.scene));
    auto* bar = scene->Find("Canvas/Bar")->GetComponent<RectTransform>();
    // Both ratios, 400 / 800 and 200 / 400, are one half, so the match cannot change the result.
    // The 60 units become 30 pixels, hanging from the top edge at 200 down to 170.
    ExpectRect(ScreenRectOf(*bar), {0, 170, 400, 30}, "60 units at a scale of one half");
    SceneManager::Shutdown();
}

}  // namespace
}  // namespace hm
