// The joystick variants no level uses: the fixed base that stays put, the dynamic base that
// follows a finger pulled past its threshold, and the variable one switching between them.
#include <gtest/gtest.h>

#include <string>

#include "input/dynamic_joystick.hpp"
#include "input/fixed_joystick.hpp"
#include "input/variable_joystick.hpp"
#include "platform/app/engine.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/input.hpp"
#include "platform/core/log.hpp"
#include "platform/core/screen.hpp"
#include "support/pointer.hpp"

namespace hm {
namespace {

// An overlay canvas at scale 1 on a 540 × 960 screen; the 100-unit base is laid out centred
// at (100, 100) on screen, so a radius is 50 pixels.
std::string SceneText(const std::string& joystick) {
    // The component's name is pasted in, so the variants share one layout and differ in behaviour
    // alone.
    return R"({"nodes": [
      {"name": "Canvas", "components": [{"component": "Canvas"}, {"component": "RectTransform"}], "children": [
        {"name": "Area", "components": [
           {"component": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
           {"component": "Image", "color": [0, 0, 0, 0]},
           {"component": ")" + joystick + R"(", "background": "Canvas/Area/Base", "handle": "Canvas/Area/Base/Knob"}],
         "children": [
           {"name": "Base", "components": [{"component": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                                            "anchoredPosition": [100, 100], "sizeDelta": [100, 100]}],
            "children": [{"name": "Knob", "components": [{"component": "RectTransform", "sizeDelta": [40, 40]}]}]}]}]}]})";
}

// Start loads the shared layout for one joystick type and runs a frame, after which the tests send
// pointer events and compare where the base sits and whether it is active. At scale 1 a canvas
// unit is a pixel, so base positions and finger movements compare directly.
class JoystickVariantTest : public ::testing::Test {
protected:
    void TearDown() override { SceneManager::Shutdown(); }

    // T and the string must name the same component: the string puts it into the scene and T finds
    // it again. The screen size is set before the first frame, so the layout already uses it.
    template <class T>
    T& Start(const std::string& joystick) {
        Screen::SetSize(540, 960);
        SceneLoadResult r = LoadSceneText(SceneText(joystick), "variants.json");
        EXPECT_TRUE(r.scene) << r.error;
        scene_ = SceneManager::Activate(std::move(r.scene));
        engine_.Frame(1.0f / 60);
        T* stick = scene_->FindObjectOfType<T>();
        EXPECT_NE(stick, nullptr);
        return *stick;
    }
    void Pointer(InputEventType type, float x, float y) { testing::PointerFrame(engine_, type, x, y); }
    Node& Base() { return *scene_->Find("Canvas/Area/Base"); }
    Vector2 BasePosition() { return Base().GetComponent<RectTransform>()->anchoredPosition(); }

    Engine engine_;
    Scene* scene_ = nullptr;
};

TEST_F(JoystickVariantTest, AFixedBaseStaysWhereItWasLaidOutAndMeasuresFromThere) {
    FixedJoystick& stick = Start<FixedJoystick>("FixedJoystick");
    // The press lands 200 pixels right of and above the base's centre, so a base that jumped to
    // the finger would fail the next check.
    Pointer(InputEventType::PointerDown, 300, 300);
    EXPECT_EQ(BasePosition(), (Vector2{100, 100}));
    // (125 - 100) / 50 = 0.5: the place of the press has no part in the measure.
    Pointer(InputEventType::PointerMove, 125, 100);  // half a radius right of the centre
    EXPECT_NEAR(stick.Horizontal(), 0.5f, 1e-3f);
    EXPECT_NEAR(stick.Vertical(), 0, 1e-3f);
    Pointer(InputEventType::PointerUp, 125, 100);
    EXPECT_TRUE(Base().activeSelf());
}

TEST_F(JoystickVariantTest, ADynamicBaseFollowsAFingerPulledPastItsThreshold) {
    DynamicJoystick& stick = Start<DynamicJoystick>("DynamicJoystick");
    EXPECT_FALSE(Base().activeSelf());
    Pointer(InputEventType::PointerDown, 200, 200);
    EXPECT_TRUE(Base().activeSelf());
    // Read after the press, since the press itself brings the base to the finger.
    const Vector2 pressed = BasePosition();
    Pointer(InputEventType::PointerMove, 350, 200);  // three radii right, threshold one
    // The finger is 150 pixels, or 3 radii, from the centre. The base moves by the excess over the
    // threshold, (3 - 1) × 50 = 100 pixels, which leaves the finger one radius from the new
    // centre.
    EXPECT_NEAR(BasePosition().x - pressed.x, (3 - 1) * 50, 1e-2f);
    EXPECT_NEAR(BasePosition().y, pressed.y, 1e-2f);
    EXPECT_NEAR(stick.Horizontal(), 1, 1e-3f);
    Pointer(InputEventType::PointerUp, 350, 200);
    EXPECT_FALSE(Base().activeSelf());
}

TEST_F(JoystickVariantTest, AVariableJoystickSwitchesBetweenFixedAndFloatingBases) {
    VariableJoystick& stick = Start<VariableJoystick>("VariableJoystick");
    EXPECT_TRUE(Base().activeSelf());  // fixed by default
    stick.SetMode(JoystickType::Floating);
    EXPECT_FALSE(Base().activeSelf());
    Pointer(InputEventType::PointerDown, 300, 400);
    EXPECT_TRUE(Base().activeSelf());
    // The floating press has moved the base, so the return to (100, 100) below shows that the
    // fixed mode restores the laid-out position instead of keeping the last touched one.
    EXPECT_NE(BasePosition(), (Vector2{100, 100}));
    Pointer(InputEventType::PointerUp, 300, 400);
    stick.SetMode(JoystickType::Fixed);
    EXPECT_TRUE(Base().activeSelf());
    EXPECT_EQ(BasePosition(), (Vector2{100, 100}));
}

TEST_F(JoystickVariantTest, AJoystickOutsideACanvasSaysSoAndStillTakesInput) {
    // The capture has to exist before the scene is loaded and started, or it would miss the
    // message.
    LogCapture log;
    SceneLoadResult r = LoadSceneText(R"({"nodes": [{"name": "Stick", "components": [{"component": "Joystick"}]}]})",
                                      "no_canvas.json");
    ASSERT_TRUE(r.scene) << r.error;
    scene_ = SceneManager::Activate(std::move(r.scene));
    engine_.Frame(1.0f / 60);
    EXPECT_TRUE(log.Contains("The Joystick is not placed inside a canvas"));
    Joystick& stick = *scene_->FindObjectOfType<Joystick>();
    // This stick has no background or handle either, so the input must not depend on them: (0.2,
    // 0) still gives a magnitude of 0.2.
    stick.ApplyDragInput({0.2f, 0});
    EXPECT_NEAR(stick.Magnitude(), 0.2f, 1e-5f);
}

}  // namespace
}  // namespace hm
