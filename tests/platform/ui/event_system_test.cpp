// Pointer routing: a press goes to the topmost raycast target (canvas order, then hierarchy
// order) or the nearest ancestor handling it; its drags and release follow it anywhere.
#include <gtest/gtest.h>

#include "platform/core/scene.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_test_support.hpp"

namespace hm {
namespace {

using test::PointerProbe;
using Events = std::vector<std::string>;

// On a 400 × 200 screen. "Front" (order 1) comes first in the file but is drawn over "Back".
// Back: a full-screen Panel; Pad, 100 × 100 in the centre, with a Label child that has no
// handler; Later, drawn after Pad, covering its right half; Glass over the top band, not a target.
constexpr const char* kScene = R"({"name": "Routing", "nodes": [
  {"name": "Front", "components": [{"component": "Canvas", "sortingOrder": 1}, {"component": "RectTransform"}],
   "children": [
     {"name": "Cover", "components": [
        {"component": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5], "sizeDelta": [50, 0]},
        {"component": "Image"}, {"component": "PointerProbe"}]}]},
  {"name": "Back", "components": [{"component": "Canvas"}, {"component": "RectTransform"}],
   "children": [
     {"name": "Panel", "components": [
        {"component": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"component": "Image", "color": [0, 0, 0, 0]}, {"component": "PointerProbe"}]},
     {"name": "Pad", "components": [
        {"component": "RectTransform", "sizeDelta": [100, 100]}, {"component": "Image"}, {"component": "PointerProbe"}],
      "children": [
        {"name": "Label", "components": [{"component": "RectTransform", "sizeDelta": [40, 20]}, {"component": "Text"}]}]},
     {"name": "Later", "components": [
        {"component": "RectTransform", "sizeDelta": [50, 100], "anchoredPosition": [25, 0]},
        {"component": "Image"}, {"component": "PointerProbe"}]},
     {"name": "Glass", "components": [
        {"component": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 30]},
        {"component": "Image", "raycastTarget": false}, {"component": "PointerProbe"}]}]}]})";

class Routing : public ::testing::Test {
protected:
    // The check sits here because a fatal failure in SetUp keeps the test body from running, and
    // the bodies use the scene without testing it again.
    void SetUp() override { ASSERT_NE(ui.scene, nullptr) << ui.error; }
    // The result refers to the probe's own list, so it must be fetched while the probe exists and
    // it changes when that list is cleared. A path without a probe can't be passed.
    const Events& Of(const std::string& path) { return ui.Get<PointerProbe>(path)->events; }
    test::UiScene ui{kScene};
};

TEST_F(Routing, APressGoesToTheTopmostTargetUnderIt) {
    struct Case {
        const char* name;
        Vector2 at;
        const char* receiver;
    };
    // Points are in pixels from the lower-left corner. Pad covers x 150 to 250 and y 50 to 150,
    // Later x 200 to 250 of it, and Label x 180 to 220 and y 90 to 110. So (190, 100) is over
    // Label and Pad but left of Later, and (240, 100) is over Later and Pad. Panel's image has an
    // alpha of 0 and is still a target.
    const Case cases[] = {
        {"a higher canvas order wins over the file order", {20, 100}, "Front/Cover"},
        {"a label without a handler passes the press to its parent", {190, 100}, "Back/Pad"},
        {"the later sibling is drawn over the earlier one", {240, 100}, "Back/Later"},
        {"a graphic that is not a target lets the press through", {100, 190}, "Back/Panel"},
        {"nothing else there: the panel", {100, 20}, "Back/Panel"},
    };
    for (const Case& c : cases) {
        ui.Tap(c.at.x, c.at.y);
        // Every probe is checked, not just the receiver, because a press must reach one handler
        // and leave the others without events.
        for (const char* path : {"Front/Cover", "Back/Panel", "Back/Pad", "Back/Later", "Back/Glass"}) {
            const Events& got = Of(path);
            if (std::string(path) == c.receiver) EXPECT_EQ(got.size(), 3u) << c.name << ": down, up, click";
            else EXPECT_TRUE(got.empty()) << c.name << ": " << path << " got " << (got.empty() ? "" : got[0]);
        }
        // The probes collect events across taps, so without clearing them the next case would
        // count the events of this one.
        for (auto* probe : ui.scene->FindObjectsOfType<PointerProbe>()) probe->events.clear();
    }
}

TEST_F(Routing, ADragThatLeavesTheTargetKeepsGoingToItAndSoDoesTheRelease) {
    // The press is taken by Pad, and from here on the pointer's position no longer decides who
    // gets the drags and the release. It only decides whether the release counts as a click.
    ui.Down(190, 90);
    ui.Move(195, 90);
    ui.Move(390, 10);  // over the panel, far outside the pad
    ui.Move(390, 10);  // no movement, no drag
    ui.Up(390, 10);
    EXPECT_EQ(Of("Back/Pad"), (Events{"Down 190,90", "Drag 195,90", "Drag 390,10", "Up 390,10"}))
        << "no click: the release was not over the pad";
    EXPECT_TRUE(Of("Back/Panel").empty());
}

TEST_F(Routing, AReleaseBackOverThePressedTargetClicks) {
    ui.Down(190, 90);
    ui.Move(390, 10);
    // The pointer jumps from (390, 10) back into the pad with the release itself. That gives no
    // extra drag, and the click needs neither an unbroken stay over the target nor the same point
    // as the press.
    ui.Up(185, 95);
    EXPECT_EQ(Of("Back/Pad"), (Events{"Down 190,90", "Drag 390,10", "Up 185,95", "Click 185,95"}));
}

TEST_F(Routing, EveryPointerHasItsOwnPress) {
    // The last argument is the pointer's number. The two presses overlap in time, and pointer 1 is
    // released while pointer 0 is still held, so one shared press state would mix up their
    // receivers. Pointer 0 moves to x = 30, still within the 50 pixel wide Cover, and therefore
    // clicks.
    ui.Down(20, 100, 0);
    ui.Down(190, 100, 1);
    ui.Move(30, 100, 0);
    ui.Up(190, 100, 1);
    ui.Up(30, 100, 0);
    EXPECT_EQ(Of("Front/Cover"), (Events{"Down 20,100", "Drag 30,100", "Up 30,100", "Click 30,100"}));
    EXPECT_EQ(Of("Back/Pad"), (Events{"Down 190,100", "Up 190,100", "Click 190,100"}));
}

TEST_F(Routing, InactiveOrDisabledTargetsAreNotHit) {
    // Two ways to drop out of routing: a whole node made inactive, and just the image disabled
    // while the node and its probe stay active. Each tap then reaches what lies beneath, Panel on
    // the left and Pad in the centre.
    ui.Find("Front/Cover")->SetActive(false);
    ui.Get<ui::Image>("Back/Later")->SetEnabled(false);
    ui.Tap(20, 100);
    ui.Tap(240, 100);
    EXPECT_TRUE(Of("Back/Later").empty());
    EXPECT_EQ(Of("Back/Panel").size(), 3u) << "the press at the left edge";
    EXPECT_EQ(Of("Back/Pad").size(), 3u) << "the pad's right half is no longer covered";
    ui.Get<Canvas>("Back")->SetEnabled(false);
    ui.Tap(190, 100);
    // The count is still the 3 events of the earlier tap. A second tap accepted by Pad would have
    // made it 6.
    EXPECT_EQ(Of("Back/Pad").size(), 3u) << "a disabled canvas takes no press";
}

TEST_F(Routing, ARectangleScaledToNothingTakesNoPress) {
    // The rectangle shrinks to a single point and its Label with it, so the tap goes to Panel
    // behind them although Pad is still active and enabled.
    ui.Find("Back/Pad")->SetLocalScale({0, 0, 0});  // a closed panel
    ui.Tap(190, 100);
    EXPECT_TRUE(Of("Back/Pad").empty());
    EXPECT_EQ(Of("Back/Panel").size(), 3u);
}

TEST_F(Routing, AMoveOrReleaseWithoutAPressDoesNothingAndNeitherDoesAPressOutsideTheScreen) {
    ui.Move(190, 100);
    ui.Up(190, 100);
    // This point lies outside all the rectangles, so no press is recorded. The move and release
    // after it pass over Pad and must still be ignored.
    ui.Down(-50, 500);
    ui.Move(190, 100);
    ui.Up(190, 100);
    for (auto* probe : ui.scene->FindObjectsOfType<PointerProbe>()) EXPECT_TRUE(probe->events.empty());
}

TEST_F(Routing, AHandlerDestroyedDuringThePressGetsNothingMore) {
    ui.Down(190, 100);
    ui.scene->Destroy(ui.Find("Back/Pad"));
    // The pointer stays bound to its destroyed receiver for the rest of the press. Choosing a new
    // target here would send Panel events for a press it never got.
    ui.Move(200, 100);
    ui.Up(200, 100);
    EXPECT_EQ(ui.Find("Back/Pad"), nullptr);
    EXPECT_TRUE(Of("Back/Panel").empty()) << "the release does not fall through to what was below";
}

TEST_F(Routing, TheLayoutFollowsAResizedScreen) {
    Screen::SetSize(800, 400);
    // The frame lays the canvases out for the new size before anything is measured or tapped. The
    // centre moves from (200, 100) to (400, 200), so Pad then covers x 350 to 450 and the tap at
    // (390, 200) lands on it, left of Later.
    ui.engine.Frame(1.0f / 60);
    auto corners = ui.Get<RectTransform>("Front/Cover")->GetWorldCorners();
    EXPECT_NEAR(corners[2].y, 400, 1e-3f) << "the stretched column is as high as the new screen";
    ui.Tap(390, 200);
    EXPECT_EQ(Of("Back/Pad").size(), 3u) << "the pad moved to the new centre";
}

TEST_F(Routing, AnOverlayKeptAcrossScenesCoversTheSceneBelow) {
    Node* overlay = ui.scene->CreateNode("Countdown");
    // The sorting order is left at its default, the same as that of Back. The overlay wins the tap
    // because it is in the persistent scene, not because of a higher order.
    overlay->AddComponent<Canvas>();
    auto* rt = ui.scene->CreateNode("Dim", overlay)->AddComponent<RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    rt->node().AddComponent<ui::Image>();
    auto* probe = rt->node().AddComponent<PointerProbe>();
    // The overlay changes scene together with its child, and the probe pointer taken before the
    // move stays usable afterwards.
    SceneManager::DontDestroyOnLoad(*overlay);
    ASSERT_EQ(overlay->scene(), &SceneManager::PersistentScene());
    ui.Tap(190, 100);
    EXPECT_EQ(probe->events.size(), 3u);
    EXPECT_TRUE(Of("Back/Pad").empty()) << "one press, one receiver";
    overlay->SetActive(false);
    ui.Tap(190, 100);
    EXPECT_EQ(Of("Back/Pad").size(), 3u);
}

TEST(GraphicsInDrawOrder, CanvasOrderThenHierarchy) {
    test::UiScene ui{kScene};
    ASSERT_NE(ui.scene, nullptr) << ui.error;
    std::vector<std::string> names;
    for (auto* g : ui::GraphicsInDrawOrder(*ui.scene)) names.push_back(g->node().name());
    // A parent comes before its children and earlier siblings before later ones, with the canvas
    // of lower order first. Glass is listed although it isn't a raycast target: this is the
    // drawing order, not the list of things that can be hit.
    EXPECT_EQ(names, (std::vector<std::string>{"Panel", "Pad", "Label", "Later", "Glass", "Cover"}));
}

}  // namespace
}  // namespace hm
