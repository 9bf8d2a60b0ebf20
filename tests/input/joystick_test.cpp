// The joystick's input model: dead zone, unit circle, axis options, snapping, the level's
// clamp, and what release leaves behind.
#include "input/joystick.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "level/game_manager.hpp"
#include "platform/app/engine.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"

namespace hm {
namespace {

// Feeds finger offsets straight into ApplyDragInput and ApplyRelease, with no pointer events or
// canvas involved. Start builds a scene from text, with the clamp on the level manager and the
// fields on the stick, and runs one frame so that both have started before the first drag. One
// parameterised suite checks the stored input, the other the snapped values that the accessors
// return.
class JoystickTest : public ::testing::Test {
protected:
    void TearDown() override { SceneManager::Shutdown(); }

    // A level manager with the given clamp and a joystick with the given fields.
    Joystick& Start(const std::string& joystickFields, const std::string& limits = R"({"minX": -1, "maxX": 1, "minY": -1, "maxY": 1})") {
        // Both arguments are pasted into the JSON unchanged: limits must be a whole object, and
        // joystickFields must be empty or begin with a comma, as it directly follows the
        // component's name.
        const std::string text = R"({"nodes": [
          {"name": "Level", "components": [{"component": "GameManager", "joystickLimits": )" + limits + R"(}]},
          {"name": "Stick", "components": [{"component": "Joystick")" + joystickFields + R"(}]}]})";
        SceneLoadResult r = LoadSceneText(text, "joystick.json");
        EXPECT_TRUE(r.scene) << r.error;
        Scene* scene = SceneManager::Activate(std::move(r.scene));
        engine_.Frame(1.0f / 60);
        Joystick* stick = scene->FindObjectOfType<Joystick>();
        EXPECT_NE(stick, nullptr);
        return *stick;
    }

    Engine engine_;
};

void ExpectInput(const Joystick& stick, Vector2 expected) {
    EXPECT_NEAR(stick.input.x, expected.x, 1e-5f);
    EXPECT_NEAR(stick.input.y, expected.y, 1e-5f);
}

struct DragCase {
    const char* name;
    std::string fields;  // extra joystick fields
    std::string limits;
    Vector2 raw;         // the finger's offset from the base centre, in base radii
    Vector2 expected;    // input after the drag
};

class JoystickDragTest : public JoystickTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(JoystickDragTest, TurnsTheFingerOffsetIntoTheInput) {
    const DragCase& c = GetParam();
    Joystick& stick = Start(c.fields, c.limits.empty() ? R"({"minX": -1, "maxX": 1, "minY": -1, "maxY": 1})" : c.limits);
    stick.ApplyDragInput(c.raw);
    ExpectInput(stick, c.expected);
    // The last drag is the processed input, not the raw offset: for a raw (30, 40) it holds (0.6,
    // 0.8).
    EXPECT_FLOAT_EQ(stick.LastDragHorizontal, c.expected.x);
    EXPECT_FLOAT_EQ(stick.LastDragVertical, c.expected.y);
}

// The cases pin the order of the steps. A raw (3, 5) on the horizontal axis gives (1, 0): y is
// dropped before the length is cut to 1, since normalising first would leave x at about 0.51. A
// raw (30, 40) has length 50 and becomes (0.6, 0.8) before the clamp makes it (0.5, 0.7). The dead
// zone includes its edge: (0.3, 0.4) has length 0.5 and is zeroed, while (0.3, 0.41) passes
// without being rescaled.
const DragCase kDragCases[] = {
    {"InsideTheCircleUnchanged", "", "", {0.3f, -0.4f}, {0.3f, -0.4f}},
    {"FarOutsideIsNormalised", "", "", {30, 40}, {0.6f, 0.8f}},
    {"ExactlyOnTheDeadZoneIsZero", R"(, "deadZone": 0.5)", "", {0.3f, 0.4f}, {0, 0}},
    {"JustOutsideTheDeadZoneKept", R"(, "deadZone": 0.5)", "", {0.3f, 0.41f}, {0.3f, 0.41f}},
    {"VerticalOptionDropsX", R"(, "axisOptions": 2)", "", {0.9f, 0.2f}, {0, 0.2f}},
    {"HorizontalOptionDropsY", R"(, "axisOptions": 1)", "", {3, 5}, {1, 0}},
    {"NormalisedThenClampedPerAxis", "", R"({"minX": -0.5, "maxX": 0.5, "minY": 0, "maxY": 0.7})", {30, 40}, {0.5f, 0.7f}},
    {"ClampRaisesToTheMinimum", "", R"({"minX": -1, "maxX": 1, "minY": 0.2, "maxY": 1})", {0.1f, -0.5f}, {0.1f, 0.2f}},
    // A range the wrong way round has no clamp: the input pins to its maximum, whatever the drag.
    {"AReversedRangePinsToItsMaximumBelow", "", R"({"minX": 0.5, "maxX": -0.5, "minY": -1, "maxY": 1})",
     {-0.9f, 0.1f}, {-0.5f, 0.1f}},
    {"AReversedRangePinsToItsMaximumAbove", "", R"({"minX": -1, "maxX": 1, "minY": 0.6, "maxY": 0.2})",
     {0.1f, 0.9f}, {0.1f, 0.2f}},
};
INSTANTIATE_TEST_SUITE_P(Joystick, JoystickDragTest, ::testing::ValuesIn(kDragCases),
                         [](const ::testing::TestParamInfo<DragCase>& testCase) { return testCase.param.name; });

TEST_F(JoystickTest, NegativeDesignerRangesBecomePositiveAtStart) {
    Joystick& stick = Start(R"(, "handleRange": -2, "deadZone": -0.25)");
    EXPECT_FLOAT_EQ(stick.HandleRange(), 2);
    EXPECT_FLOAT_EQ(stick.DeadZone(), 0.25f);
    // The correction at start has already run by now, so the setter has to drop the sign itself.
    stick.SetDeadZone(-0.1f);
    EXPECT_FLOAT_EQ(stick.deadZone, 0.1f);
}

struct SnapCase {
    const char* name;
    int axisOptions;
    float degreesFromUp;  // the input's direction, clockwise from straight up
    float horizontal;
    float vertical;
};

class JoystickSnapTest : public JoystickTest, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(JoystickSnapTest, SnapsEachAxisByTheInputsAngle) {
    const SnapCase& c = GetParam();
    Joystick& stick = Start(R"(, "snapX": true, "snapY": true, "axisOptions": )" + std::to_string(c.axisOptions));
    const float radians = c.degreesFromUp * 3.14159265f / 180.0f;
    // Sine gives x and cosine y because the angle runs clockwise from up: 30 degrees is (0.4,
    // 0.69). The length of 0.8 is short of the circle, so a result of 1 comes from the snapping.
    stick.ApplyDragInput({0.8f * std::sin(radians), 0.8f * std::cos(radians)});
    EXPECT_FLOAT_EQ(stick.Horizontal(), c.horizontal);
    EXPECT_FLOAT_EQ(stick.Vertical(), c.vertical);
    // The magnitude is that of the snapped pair, so a diagonal exceeds 1: hypot(1, 1) is about
    // 1.41.
    EXPECT_FLOAT_EQ(stick.Magnitude(), std::hypot(c.horizontal, c.vertical));
}

// With both axes in use, a direction close to one axis zeroes the other: 10 degrees gives (0, 1)
// and 80 gives (1, 0). With one axis the sign alone decides, so the same 10 degrees, with x about
// 0.11 to 0.14, gives 1.
const SnapCase kSnapCases[] = {
    {"TenDegreesIsStraightUp", 0, 10, 0, 1},
    {"ThirtyDegreesSnapsBothAxes", 0, 30, 1, 1},
    {"MinusThirtyDegreesSnapsLeft", 0, -30, -1, 1},
    {"EightyDegreesIsSideways", 0, 80, 1, 0},
    {"OneSeventyDegreesIsStraightDown", 0, 170, 0, -1},
    {"OneAxisSnapsToTheSign", 1, 10, 1, 0},
};
INSTANTIATE_TEST_SUITE_P(Joystick, JoystickSnapTest, ::testing::ValuesIn(kSnapCases),
                         [](const ::testing::TestParamInfo<SnapCase>& testCase) { return testCase.param.name; });

TEST_F(JoystickTest, ReleaseListenersSeeTheFinalDragAndTheLastDragOutlivesTheRelease) {
    Joystick& stick = Start("");
    std::vector<std::string> calls;
    float seenOnRelease = -1;
    stick.onPointureDraggingDelegate.Add([&] { calls.push_back("drag"); });
    // The release runs its listeners before it clears the input, so a handler can still read how
    // far the stick was pulled.
    stick.onPointureUpDelegate.Add([&] {
        calls.push_back("up");
        seenOnRelease = stick.Magnitude();
    });
    stick.ApplyDragInput({0, 0.9f});
    stick.ApplyRelease();
    EXPECT_EQ(calls, (std::vector<std::string>{"drag", "up"}));
    EXPECT_FLOAT_EQ(seenOnRelease, 0.9f);
    ExpectInput(stick, {0, 0});
    EXPECT_FLOAT_EQ(stick.LastDragVertical, 0.9f);
}

}  // namespace
}  // namespace hm
