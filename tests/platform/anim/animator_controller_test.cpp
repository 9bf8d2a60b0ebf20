// Controller and clip files: what loads, and how a bad file is refused.
#include <gtest/gtest.h>

#include "anim_test_support.hpp"
#include "platform/anim/animator.hpp"
#include "platform/app/engine.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/log.hpp"

namespace hm {
namespace {

using test::LoadTestController;
using test::TempAssetRoot;
using test::WriteTempFile;

// A row pairs the JSON of one faulty controller with the refusal it must draw. The parameterized
// test loads text and searches the single log line for field and message. field is the whole path
// with its indices and must match to its end, while message is a fragment that may sit anywhere in
// the line. name becomes the last part of the test's name, so it must be unique and hold letters,
// digits or underscores.
struct BadController {
    const char* name;
    // Owned, because the helpers below build most texts at run time; the pointers around it refer
    // to string literals, which live as long as the program.
    std::string text;
    const char* field;    // the field the refusal names
    const char* message;  // and a part of its reason
};

// A one-layer controller with these states.
std::string States(const std::string& states) {
    // The argument is a complete JSON array with its brackets: "[]" gives "states": [], which is
    // how the NoStates row reaches the check for an empty list.
    return R"({"asset": "AnimatorController", "clips": "@CLIPS", "layers": [{"name": "Base", "states": )" + states + "}]}";
}

// A controller with a bool "b", a float "f" and states A and B; `body` adds to the layer.
std::string Layer(const std::string& body) {
    // A comma stands before body, so body must be at least one "key": value pair without a
    // trailing comma; an empty body would leave broken JSON. No clip set is named here, so the
    // states have no clips and a row can only fail on its transitions.
    return R"({"asset": "AnimatorController", "parameters": {"bools": [{"name": "b"}], "floats": [{"name": "f"}]},)"
           R"( "layers": [{"name": "Base", "states": [{"name": "A"}, {"name": "B"}], )" + body + "}]}";
}

// The class is empty because no state is shared: it only ties the row type to the suite, and each
// row runs as a test of its own.
class BadControllerFile : public ::testing::TestWithParam<BadController> {};

TEST_P(BadControllerFile, IsRefusedWithOneLineNamingTheFileAndTheField) {
    const BadController& c = GetParam();
    TempAssetRoot assets;
    // Capturing starts before the load, since the refusal is logged during it.
    LogCapture log;
    EXPECT_EQ(LoadTestController(c.text), nullptr);
    // A fatal check, because Lines()[0] below would read past the end of an empty list. It also
    // catches one fault being reported twice, for example by the state and again by its layer.
    ASSERT_EQ(log.Lines().size(), 1u) << log.Joined();
    const std::string& line = log.Lines()[0];
    // Only the end of the file name is compared, so neither the temporary folder nor the start of
    // the name matters.
    EXPECT_NE(line.find("_controller.json: "), std::string::npos) << line;
    // The closing quote ends the path. Without it the NoLayers row, which expects "layers", would
    // also accept a complaint about "layers[0].states".
    EXPECT_NE(line.find(std::string("asset \"AnimatorController\" field \"") + c.field + "\""), std::string::npos) << line;
    EXPECT_NE(line.find(c.message), std::string::npos) << line;
}

// Each row should hold one fault, or the field named would depend on the order of the checks. That
// is why the transition rows about other fields carry hasExitTime or a condition: a transition
// with neither is refused for that alone, as NeitherConditionNorExitTime shows. The lambda at the
// end names the tests by row, so a failure reads ZeroLength and not a bare index.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadControllerFile,
    ::testing::Values(
        BadController{"UnknownField", States(R"([{"name": "A", "colour": 1}])"), "layers[0].states[0].colour", "unknown field"},
        BadController{"WrongValueType", States(R"([{"name": "A", "length": "long"}])"), "layers[0].states[0].length",
                      "expected a number"},
        BadController{"NoLayers", R"({"asset": "AnimatorController"})", "layers", "at least one layer"},
        BadController{"NoStates", States("[]"), "layers[0].states", "at least one state"},
        BadController{"UnnamedState", States(R"([{"clip": "left"}])"), "layers[0].states[0].name", "needs a name"},
        BadController{"TwoStatesOfOneName", States(R"([{"name": "A"}, {"name": "A"}])"), "layers[0].states[1].name",
                      "two states of the layer are named \"A\""},
        BadController{"UnknownClip", States(R"([{"name": "A", "clip": "cartwheel"}])"), "layers[0].states[0].clip",
                      "no clip named \"cartwheel\""},
        BadController{"ClipWithoutClipSet", R"({"asset": "AnimatorController", "layers": [{"states": [{"name": "A", "clip": "left"}]}]})",
                      "layers[0].states[0].clip", "no clip set"},
        BadController{"ZeroLength", States(R"([{"name": "A", "length": 0}])"), "layers[0].states[0].length", "above 0"},
        BadController{"NegativeSpeed", States(R"([{"name": "A", "speed": -1}])"), "layers[0].states[0].speed", "from 0 up"},
        BadController{"UnknownSpeedParameter", States(R"([{"name": "A", "speedParameter": "pace"}])"),
                      "layers[0].states[0].speedParameter", "no float parameter named \"pace\""},
        BadController{"EventAfterTheEnd", States(R"([{"name": "A", "events": [{"time": 1.5, "method": "OnShootEnd"}]}])"),
                      "layers[0].states[0].events[0].time", "from 0 to 1"},
        BadController{"EventWithoutMethod", States(R"([{"name": "A", "events": [{"time": 1}]}])"),
                      "layers[0].states[0].events[0].method", "needs a method name"},
        BadController{"UnknownDefaultState", R"({"asset": "AnimatorController", "layers": [{"defaultState": "Z", "states": [{"name": "A"}]}]})",
                      "layers[0].defaultState", "no state named \"Z\""},
        BadController{"LayerWeightAboveOne", R"({"asset": "AnimatorController", "layers": [{"weight": 2, "states": [{"name": "A"}]}]})",
                      "layers[0].weight", "from 0 to 1"},
        BadController{"TwoParametersOfOneName",
                      R"({"asset": "AnimatorController", "parameters": {"bools": [{"name": "p"}], "floats": [{"name": "p"}]},
                         "layers": [{"states": [{"name": "A"}]}]})",
                      "parameters.floats[0].name", "two parameters are named \"p\""},
        BadController{"TransitionToNoState", Layer(R"("transitions": [{"from": "A", "to": "Z", "hasExitTime": true}])"),
                      "layers[0].transitions[0].to", "no state named \"Z\""},
        BadController{"TransitionFromNoState", Layer(R"("transitions": [{"from": "Z", "to": "A", "hasExitTime": true}])"),
                      "layers[0].transitions[0].from", "no state named \"Z\""},
        BadController{"AnyStateWithASource", Layer(R"("transitions": [{"anyState": true, "from": "A", "to": "B", "hasExitTime": true}])"),
                      "layers[0].transitions[0].from", "names no source state"},
        BadController{"NeitherConditionNorExitTime", Layer(R"("transitions": [{"from": "A", "to": "B"}])"),
                      "layers[0].transitions[0].conditions", "a condition or an exit time"},
        BadController{"UnknownParameter",
                      Layer(R"("transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "q", "mode": "true"}]}])"),
                      "layers[0].transitions[0].conditions[0].parameter", "no bool parameter named \"q\""},
        BadController{"BoolTestOnAFloat",
                      Layer(R"("transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "f", "mode": "false"}]}])"),
                      "layers[0].transitions[0].conditions[0].parameter", "no bool parameter named \"f\""},
        BadController{"FloatTestOnABool",
                      Layer(R"("transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "b", "mode": "less"}]}])"),
                      "layers[0].transitions[0].conditions[0].parameter", "no float parameter named \"b\""},
        BadController{"UnknownMode",
                      Layer(R"("transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "b", "mode": "maybe"}]}])"),
                      "layers[0].transitions[0].conditions[0].mode", "unknown condition \"maybe\""},
        BadController{"NegativeDuration", Layer(R"("transitions": [{"from": "A", "to": "B", "hasExitTime": true, "duration": -1}])"),
                      "layers[0].transitions[0].duration", "from 0 up"}),
    [](const ::testing::TestParamInfo<BadController>& testCase) { return std::string(testCase.param.name); });

// A fault in a clip set has to surface twice: once for the clip file with the exact key, and once
// for the controller whose reference to it cannot be met.
TEST(AnimationClipFile, KeysOutOfOrderRefuseTheClipSetAndEveryControllerUsingIt) {
    TempAssetRoot assets;
    LogCapture log;
    // The keys run 0.5 then 0.2, so the second one, index 1, is the one to blame. The returned
    // path serves both as the reference after "@" and as the start of the expected log line.
    const std::string clips = WriteTempFile("bad_clips", R"({"asset": "AnimationClipSet", "clips": [
        {"name": "wave", "bones": [{"bone": "Arm", "rotations": [{"time": 0.5, "rotation": [0, 0, 0]}, {"time": 0.2, "rotation": [0, 0, 90]}]}]}]})");
    // Written second because its text contains the path of the clip file.
    const std::string controller = WriteTempFile("uses_bad_clips", R"({"asset": "AnimatorController", "clips": "@)" + clips +
                                                                           R"(", "layers": [{"states": [{"name": "Wave", "clip": "wave"}]}]})");
    EXPECT_EQ(AssetDatabase::Load<AnimatorController>(controller), nullptr);
    EXPECT_TRUE(log.Contains(clips + ": asset \"AnimationClipSet\" field \"clips[0].bones[0].rotations[1].time\": keys must be in time order"))
        << log.Joined();
    // The controller's own line names its "clips" field, not the key inside the other file.
    EXPECT_TRUE(log.Contains(controller + ": asset \"AnimatorController\" field \"clips\"")) << log.Joined();
}

TEST(AnimationClipFile, ASceneWhoseAnimatorNamesABadControllerIsRefused) {
    Engine engine;
    TempAssetRoot assets;
    LogCapture log;
    // An empty list of layers is refused on "layers", just like a controller without that field.
    const std::string bad = WriteTempFile("bad_for_scene", R"({"asset": "AnimatorController", "layers": []})");
    // The scene is parsed from this text; the second argument supplies the name that the error has
    // to show.
    SceneLoadResult r = LoadSceneText(R"({"nodes": [{"name": "Guard", "components": [{"component": "Animator", "controller": "@)" + bad + R"("}]}]})",
                                      "scenes/guard.json");
    // The refusal comes through two channels: r.error tells where in the scene the reference
    // stands, and the log tells what is wrong with the controller itself.
    EXPECT_FALSE(r.scene);
    EXPECT_NE(r.error.find(R"(scenes/guard.json: node "Guard" component "Animator" field "controller")"), std::string::npos) << r.error;
    EXPECT_TRUE(log.Contains(bad + ": asset \"AnimatorController\" field \"layers\"")) << log.Joined();
}

// A controller built in code never passes through the file loader, so the same rules have to be
// applied when an animator uses it.
TEST(AnimatorControllerInCode, AnUnsoundControllerIsReportedOnceAndLeavesTheAnimatorStill) {
    Engine engine;
    Scene* scene = SceneManager::Activate(std::make_unique<Scene>("InCode"));
    AnimatorController controller;
    controller.layers.resize(1);  // a layer without states
    Animator* animator = scene->CreateNode("Guard")->AddComponent<Animator>();
    // The animator holds a plain pointer to a local here, so the controller must exist for as long
    // as frames run.
    animator->controller = &controller;
    LogCapture log;
    // Three frames and a Play call give several occasions to complain, yet the log may hold one
    // line in the end.
    engine.RunFrames(3);
    animator->Play("Idle");
    // The controller has one layer, but an unsound one counts as none, so callers that loop over
    // the layers do nothing.
    EXPECT_EQ(animator->layerCount(), 0);
    EXPECT_EQ(log.Lines().size(), 1u) << log.Joined();
    EXPECT_TRUE(log.Contains("field \"layers[0].states\": a layer needs at least one state")) << log.Joined();
}

TEST(AnimatorControllerClone, ACopyPlaysLikeTheOriginal) {
    TempAssetRoot assets;
    AnimatorController* original = LoadTestController(R"({"asset": "AnimatorController", "clips": "@CLIPS",
        "layers": [{"states": [{"name": "Left", "clip": "left"}, {"name": "Right", "clip": "right"}]}]})");
    ASSERT_NE(original, nullptr);
    // The copy belongs to this test through the unique_ptr, while the original is a plain pointer
    // that the test does not delete.
    std::unique_ptr<AnimatorController> copy = CloneAs(*original);
    ASSERT_TRUE(copy);
    std::shared_ptr<const CompiledController> compiled = copy->Compiled();
    ASSERT_TRUE(compiled);
    // States are numbered in file order from 0, so Right, the second, is 1.
    EXPECT_EQ(compiled->layers[0].FindState("Right"), 1);
    // The controller's text names no bones, so these names can only come from the clips; finding
    // them shows that the copy kept its link to the clip set.
    EXPECT_EQ(compiled->boneNames, (std::vector<std::string>{"Arm", "Head"}));
}

// Only x is compared, because the keys below move along that axis alone.
struct SampleCase {
    float time;
    float expectedX;
};

TEST(AnimationClipSampling, InterpolatesBetweenKeysAndHoldsOutsideThem) {
    // Two keys share time 0.6 to make a jump: before it the value heads for 4, and from 0.6 on it
    // starts at 10. At 0.59 that gives 4 * 0.39 / 0.4 = 3.9, at 0.8 halfway from 10 to 20 is 15.
    // Times 0 and 3 lie outside the keys and hold the first and last values.
    std::vector<PositionKey> keys = {{0.2f, {0, 0, 0}}, {0.6f, {4, 0, 0}}, {0.6f, {10, 0, 0}}, {1.0f, {20, 0, 0}}};
    const SampleCase cases[] = {{0, 0}, {0.2f, 0}, {0.4f, 2}, {0.59f, 3.9f}, {0.6f, 10}, {0.8f, 15}, {1, 20}, {3, 20}};
    for (const SampleCase& c : cases) {
        std::optional<Vector3> v = SamplePosition(keys, c.time);
        ASSERT_TRUE(v);
        EXPECT_NEAR(v->x, c.expectedX, 1e-4) << "at " << c.time;
    }
    // Without keys the result is empty, not a zero vector, so a caller can tell an unanimated
    // channel from one held at the origin.
    EXPECT_FALSE(SamplePosition({}, 0.5f));

    std::vector<RotationKey> turn = {{0, Quaternion::Euler(0, 0, 0)}, {1, Quaternion::Euler(0, 120, 0)}};
    // A quarter of the 120 degree turn is 30. Blending the quaternion components linearly and
    // normalizing would give about 27.8, far outside the tolerance.
    EXPECT_NEAR(SampleRotation(turn, 0.25f)->eulerAngles().y, 30, 1e-3) << "rotations are spherical blends";
}

}  // namespace
}  // namespace hm
