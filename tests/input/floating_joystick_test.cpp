// The floating joystick under real pointer events: the base appears under the finger, the
// input is the finger's offset in base radii on a scaled canvas, the handle follows within
// its range, and touches during a pause are ignored.
#include "input/floating_joystick.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/game_manager.hpp"
#include "platform/app/engine.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/input.hpp"
#include "platform/core/screen.hpp"
#include "support/pointer.hpp"

namespace hm {
namespace {

// A 540 × 960 screen and an overlay canvas at scale 2: the 100-unit base is 200 pixels wide.
constexpr const char* kScene = R"({"nodes": [
  {"name": "Level", "components": [{"component": "GameManager"}]},
  {"name": "Canvas", "components": [{"component": "Canvas", "constantScaleFactor": 2}, {"component": "RectTransform"}],
   "children": [
    {"name": "Area", "components": [
       {"component": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       {"component": "Image", "color": [0, 0, 0, 0]},
       {"component": "FloatingJoystick", "handleRange": 0.5, "background": "Canvas/Area/Base", "handle": "Canvas/Area/Base/Knob"}],
     "children": [
       {"name": "Base", "components": [{"component": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                                        "pivot": [0, 0], "sizeDelta": [100, 100]}, {"component": "Image"}],
        "children": [{"name": "Knob", "components": [{"component": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                                                     "anchoredPosition": [7, 7], "sizeDelta": [40, 40]}]}]}]}]}]})";

// Drives a floating joystick through whole engine frames: a pointer event goes in with a frame,
// and the test then reads the base, the knob and the stick's values. SetUp runs one frame so that
// the components have started, then records the down, drag and up delegates in one list, which
// keeps their order. A base of 100 units has a radius of 50 units, or 100 screen pixels, so finger
// positions are in pixels while knob positions are in canvas units.
class FloatingJoystickTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(540, 960);
        SceneLoadResult r = LoadSceneText(kScene, "floating_joystick.json");
        ASSERT_TRUE(r.scene) << r.error;
        scene_ = SceneManager::Activate(std::move(r.scene));
        engine_.Frame(1.0f / 60);
        stick_ = scene_->FindObjectOfType<FloatingJoystick>();
        ASSERT_NE(stick_, nullptr);
        stick_->onPointureDownDelegate.Add([this] { calls_.push_back("down"); });
        stick_->onPointureDraggingDelegate.Add([this] { calls_.push_back("drag"); });
        stick_->onPointureUpDelegate.Add([this] { calls_.push_back("up"); });
    }
    void TearDown() override { SceneManager::Shutdown(); }

    void Pointer(InputEventType type, float x, float y) { testing::PointerFrame(engine_, type, x, y); }
    Node& Base() { return *scene_->Find("Canvas/Area/Base"); }
    RectTransform& Knob() { return *scene_->Find("Canvas/Area/Base/Knob")->GetComponent<RectTransform>(); }

    Engine engine_;
    Scene* scene_ = nullptr;
    FloatingJoystick* stick_ = nullptr;
    std::vector<std::string> calls_;
};

// The scene text gives the pivot and the anchors as (0, 0) and the knob's position as (7, 7), so
// the values checked here come from the joystick's own start in SetUp's frame.
TEST_F(FloatingJoystickTest, StartCentresTheBaseAndTheHandleAndHidesTheBase) {
    EXPECT_FALSE(Base().activeSelf());
    EXPECT_EQ(Base().GetComponent<RectTransform>()->pivot(), (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(Knob().anchorMin(), (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(Knob().anchorMax(), (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(Knob().anchoredPosition(), (Vector2{0, 0}));
}

TEST_F(FloatingJoystickTest, TheBaseAppearsUnderTheFingerAndDragsAreMeasuredInBaseRadii) {
    Pointer(InputEventType::PointerDown, 270, 300);
    EXPECT_TRUE(Base().activeSelf());
    // A press is itself a first drag. The base's centre has moved to the finger by then, so the
    // offset and the magnitude are zero.
    EXPECT_EQ(calls_, (std::vector<std::string>{"down", "drag"}));
    EXPECT_NEAR(stick_->Magnitude(), 0, 1e-3f);

    Pointer(InputEventType::PointerMove, 270, 250);  // 50 pixels down: half a radius of 100 pixels
    EXPECT_NEAR(stick_->Horizontal(), 0, 1e-3f);
    EXPECT_NEAR(stick_->Vertical(), -0.5f, 1e-3f);
    // The knob's travel is input × radius × handleRange in canvas units: -0.5 × 50 × 0.5 = -12.5.
    EXPECT_NEAR(Knob().anchoredPosition().y, -0.5f * 50 * 0.5f, 1e-2f);

    // 1000 pixels are ten radii, which the unit circle cuts to 1; the knob then sits at 1 × 50 ×
    // 0.5 = 25 units.
    Pointer(InputEventType::PointerMove, 1270, 300);  // far to the right: length 1
    EXPECT_NEAR(stick_->Horizontal(), 1, 1e-3f);
    EXPECT_NEAR(Knob().anchoredPosition().x, 50 * 0.5f, 1e-2f);  // stops at handleRange radii

    // No magnitude can be -1, so the check below also fails if the listener is not called.
    float magnitudeSeenOnRelease = -1;
    stick_->onPointureUpDelegate.Add([&] { magnitudeSeenOnRelease = stick_->Magnitude(); });
    Pointer(InputEventType::PointerUp, 1270, 300);
    EXPECT_FALSE(Base().activeSelf());
    EXPECT_NEAR(magnitudeSeenOnRelease, 1, 1e-3f);
    EXPECT_EQ(stick_->Magnitude(), 0);
    EXPECT_EQ(Knob().anchoredPosition(), (Vector2{0, 0}));
    EXPECT_NEAR(stick_->LastDragHorizontal, 1, 1e-3f);
}

TEST_F(FloatingJoystickTest, TouchesDuringAPauseAreIgnored) {
    Pointer(InputEventType::PointerDown, 270, 300);
    Pointer(InputEventType::PointerMove, 270, 400);
    GameManager::Instance->gameState = GameState::InMenu;
    calls_.clear();
    // The finger is now one radius right of the base and level with it, which would read as (1,
    // 0). The input keeps the (0, 1) of the last drag before the pause.
    Pointer(InputEventType::PointerMove, 370, 300);
    Pointer(InputEventType::PointerUp, 370, 300);
    EXPECT_TRUE(calls_.empty());
    EXPECT_TRUE(Base().activeSelf());  // the release was ignored: the base stays
    EXPECT_NEAR(stick_->Vertical(), 1, 1e-3f);

    // A new touch that begins during the pause is dropped too, and brings neither a down nor an
    // up.
    Pointer(InputEventType::PointerDown, 100, 100);
    Pointer(InputEventType::PointerUp, 100, 100);
    EXPECT_TRUE(calls_.empty());

    GameManager::Instance->gameState = GameState::InGame;
    // The first press after the pause needs no release of the old touch: it moves the base to the
    // finger, and its zero drag replaces the leftover vertical 1.
    Pointer(InputEventType::PointerDown, 100, 100);
    EXPECT_EQ(calls_, (std::vector<std::string>{"down", "drag"}));
    EXPECT_NEAR(stick_->Magnitude(), 0, 1e-3f);
}

}  // namespace
}  // namespace hm
