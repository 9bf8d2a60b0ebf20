// The Animator at run time: transitions, cross-fades, loops, events, layers, disabling.
#include <gtest/gtest.h>

#include <algorithm>

#include "anim_test_support.hpp"
#include "platform/anim/animator.hpp"
#include "platform/app/engine.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"

namespace hm {
namespace {

using test::AnimEventProbe;
using test::LoadTestController;

// Base layer: Left and Right move the arm sideways, Turn (one play) and Spin (looping)
// turn it; Upper layer: Up lifts the arm, Empty leaves it to the base layer.
constexpr const char* kController = R"({
  "asset": "AnimatorController", "clips": "@CLIPS",
  "parameters": {"bools": [{"name": "go"}], "floats": [{"name": "speed", "value": 0}]},
  "layers": [
    {"name": "Base", "states": [
      {"name": "Left", "clip": "left", "length": 1},
      {"name": "Right", "clip": "right", "length": 2},
      {"name": "Turn", "clip": "turn", "length": 1, "loop": false,
       "events": [{"time": 1, "method": "OnShootEnd"}, {"time": 0.5, "method": "Mark"}]},
      {"name": "Spin", "clip": "turn", "length": 1, "loop": true,
       "events": [{"time": 0, "method": "Begin"}, {"time": 0.25, "method": "Mark"}]},
      {"name": "Hold", "clip": "turn", "length": 1, "loop": false}],
     "transitions": [
      {"from": "Left", "to": "Right", "conditions": [{"parameter": "go", "mode": "true"}], "duration": 0.5},
      {"from": "Right", "to": "Left", "duration": 0,
       "conditions": [{"parameter": "go", "mode": "false"}, {"parameter": "speed", "mode": "greater", "threshold": 2}]},
      {"anyState": true, "to": "Turn", "conditions": [{"parameter": "speed", "mode": "less", "threshold": -1}], "duration": 0},
      {"from": "Turn", "to": "Left", "hasExitTime": true, "exitTime": 1, "duration": 0}]},
    {"name": "Upper", "weight": 0, "states": [{"name": "Empty"}, {"name": "Up", "clip": "up", "length": 1}]}
  ]})";

// Each test gets a fresh engine and a character whose node carries the event probe and the
// animator, with the two bones two levels below it. A test sets parameters or starts a state,
// steps frames through Run or engine.Frame, and then reads the result from the animator, from the
// bones or from the probe's list of calls.
class AnimatorRun : public ::testing::Test {
protected:
    void SetUp() override {
        scene = SceneManager::Activate(std::make_unique<Scene>("AnimatorRun"));
        character = scene->CreateNode("Character");
        Node* body = scene->CreateNode("Body", character);
        arm = scene->CreateNode("Arm", body);
        head = scene->CreateNode("Head", body);
        // The probe sits on the animator's own node, because that is where clip events are
        // delivered.
        events = character->AddComponent<AnimEventProbe>();
        animator = character->AddComponent<Animator>();
        animator->controller = LoadTestController(kController);
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // against a null controller.
        ASSERT_TRUE(animator->controller);
    }
    // Steps `seconds` in frames of `step` seconds.
    void Run(float seconds, float step = 0.05f) {
        // The small margin absorbs the rounding of repeated float additions, which could otherwise
        // leave t just below the end and add a frame. Run(0.5f) is ten frames of 0.05; a span that
        // is no multiple of the step is rounded up, so Run(0.12f) takes three.
        for (float t = 0; t < seconds - 1e-4f; t += step) engine.Frame(step);
    }
    float ArmX() const { return arm->localPosition().x; }
    float ArmYaw() const { return Mathf::DeltaAngle(0, arm->localEulerAngles().y); }

    // Declared before the engine and therefore destroyed after it, so the temporary assets outlast
    // the engine that uses them.
    test::TempAssetRoot assets;
    Engine engine;
    // This and the pointers below are filled by SetUp and own nothing.
    Scene* scene = nullptr;
    Node* character = nullptr;
    Node* arm = nullptr;
    Node* head = nullptr;
    AnimEventProbe* events = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorRun, StartsInTheDefaultStatesWithTheDefaultParameters) {
    // The controller names no defaultState, so each layer begins in the first state it lists, and
    // this can be asked before any frame has run.
    EXPECT_EQ(animator->GetCurrentStateName(0), "Left");
    EXPECT_EQ(animator->GetCurrentStateName(1), "Empty");
    EXPECT_FALSE(animator->GetBool("go"));
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 0);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0);
    // The bones take their pose only when a frame runs. With the upper layer at weight 0, both
    // values checked below come from Left.
    engine.Frame(0.05f);
    EXPECT_FLOAT_EQ(ArmX(), -1);
    EXPECT_NEAR(Mathf::DeltaAngle(0, head->localEulerAngles().y), 30, 1e-3);
}

TEST_F(AnimatorRun, TransitionsFireWhenEveryConditionHolds) {
    engine.Frame(0.05f);
    animator->SetBool("go", true);
    engine.Frame(0.05f);
    // During a fade the current state is already the target, so the name changes in the first
    // frame while IsInTransition stays true.
    EXPECT_EQ(animator->GetCurrentStateName(), "Right");
    EXPECT_TRUE(animator->IsInTransition());
    // The fade lasts 0.5 of Right's 2 seconds, which is one second, so 1.2 seconds carry it past
    // its end.
    Run(1.2f);
    EXPECT_FALSE(animator->IsInTransition());

    // Back needs go off and speed above 2: one alone is not enough.
    animator->SetBool("go", false);
    // go is now off but speed is still 0, so only one of the two conditions holds.
    Run(0.2f);
    EXPECT_EQ(animator->GetCurrentStateName(), "Right");
    animator->SetFloat("speed", 2);
    Run(0.2f);
    EXPECT_EQ(animator->GetCurrentStateName(), "Right") << "greater is strict";
    animator->SetFloat("speed", 2.5f);
    engine.Frame(0.05f);
    EXPECT_EQ(animator->GetCurrentStateName(), "Left");
    EXPECT_FALSE(animator->IsInTransition()) << "a zero duration switches at once";
}

// The any-state condition stays true while Turn plays, so an animator that took the transition
// again would hold the time near 0.
TEST_F(AnimatorRun, AnAnyStateTransitionDoesNotRestartItsOwnTargetAndAnExitTimeWaitsForTheEnd) {
    animator->SetFloat("speed", -2);
    engine.Frame(0.05f);
    ASSERT_EQ(animator->GetCurrentStateName(), "Turn");
    // The frame that entered Turn left it at time 0, so ten frames of 0.05 on a one-second state
    // give 0.5.
    Run(0.5f);
    EXPECT_NEAR(animator->GetNormalizedTime(), 0.5f, 1e-3) << "still the same play, not restarted every frame";
    // Reset before Turn ends; with speed still below -1 the any-state transition would pull the
    // animator out of Left again.
    animator->SetFloat("speed", 0);
    // This brings Turn to 0.95, just short of its exit time of 1, and the next 0.1 seconds cross
    // it.
    Run(0.45f);
    EXPECT_EQ(animator->GetCurrentStateName(), "Turn");
    Run(0.1f);
    EXPECT_EQ(animator->GetCurrentStateName(), "Left");
}

TEST_F(AnimatorRun, ACrossFadeBlendsTheTwoStatesOverTheTargetsNormalizedTime) {
    engine.Frame(0.05f);
    // Right is 2 s long, so half of it is a one-second fade.
    animator->CrossFade("Right", 0.5f);
    EXPECT_FLOAT_EQ(animator->GetTransitionWeight(), 0);
    Run(0.25f);
    // A quarter of the one-second fade has passed. Left holds the arm at -1 and Right at 1, so x
    // is -1 + 0.25 * 2 = -0.5.
    EXPECT_NEAR(animator->GetTransitionWeight(), 0.25f, 1e-4);
    EXPECT_NEAR(ArmX(), -0.5f, 1e-4);
    Run(0.25f);
    EXPECT_NEAR(animator->GetTransitionWeight(), 0.5f, 1e-4);
    EXPECT_NEAR(ArmX(), 0, 1e-4);
    // Half a second of a state that lasts two is 0.25: the target's clock starts with the fade,
    // not after it.
    EXPECT_NEAR(animator->GetNormalizedTime(), 0.25f, 1e-4) << "the target plays from its start";
    Run(0.5f);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_NEAR(ArmX(), 1, 1e-5);
}

TEST_F(AnimatorRun, PlaySwitchesAtOnceAndUnknownNamesChangeNothing) {
    LogCapture log;
    animator->Play("Spin");
    EXPECT_EQ(animator->GetCurrentStateName(), "Spin");
    EXPECT_FALSE(animator->IsInTransition());
    animator->CrossFade("Nowhere", 0.2f);
    // Repeated on purpose, to show that the same unknown name is not logged again.
    animator->CrossFade("Nowhere", 0.2f);
    animator->Play("Spin", 7);
    animator->SetBool("missing", true);
    EXPECT_EQ(animator->GetCurrentStateName(), "Spin");
    // Lines with this name are counted instead of the whole log, since the bad layer and the
    // unknown parameter add lines of their own.
    EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                            [](const std::string& l) { return l.find("\"Nowhere\"") != std::string::npos; }),
              1)
        << "reported once: " << log.Joined();
    EXPECT_TRUE(log.Contains("no layer 7"));
    EXPECT_TRUE(log.Contains("no bool parameter named \"missing\""));
}

TEST_F(AnimatorRun, ALoopWrapsWhileAOneShotHoldsItsLastPose) {
    animator->Play("Spin");
    // Steps of 0.25 are exact in binary, so six of them make exactly 1.5. The normalized time
    // keeps counting whole plays, and the pose uses its fraction: 0.5 of a 90 degree turn is 45.
    Run(1.5f, 0.25f);
    EXPECT_NEAR(animator->GetNormalizedTime(), 1.5f, 1e-4);
    EXPECT_NEAR(ArmYaw(), 45, 0.01);
    animator->Play("Hold");
    // The same clip over the same time, but without a loop the pose stops at the full 90 degrees
    // although the time runs on to 1.5.
    Run(1.5f, 0.25f);
    EXPECT_NEAR(animator->GetNormalizedTime(), 1.5f, 1e-4);
    EXPECT_NEAR(ArmYaw(), 90, 0.01);
    EXPECT_EQ(animator->GetCurrentStateName(), "Hold") << "a one-shot without a transition stays";
    EXPECT_FLOAT_EQ(ArmX(), 0) << "a channel no playing clip drives returns to rest";
}

TEST_F(AnimatorRun, LoopEventsFireOncePerPlayIncludingTheStartOfEachPlay) {
    animator->Play("Spin");
    for (int i = 0; i < 10; ++i) engine.Frame(0.125f);  // lands exactly on 0.25, 1.0 and 1.25
    // Ten frames reach 1.25, so the events at 0, 0.25, 1.0 and 1.25 are due. An event exactly on a
    // frame's end fires in that frame and must not fire again in the next, which starts at the
    // same time.
    EXPECT_EQ(events->calls, (std::vector<std::string>{"Begin", "Mark", "Begin", "Mark"}));
    // Six more frames end at exactly 2.0, which starts a third play; its Mark at 2.25 is not
    // reached yet.
    for (int i = 0; i < 6; ++i) engine.Frame(0.125f);
    EXPECT_EQ(events->Count("Begin"), 3) << "the third play begins at 2.0";
    EXPECT_EQ(events->Count("Mark"), 2);
}

TEST_F(AnimatorRun, AFrameThatStepsOverEventsStillFiresEachOnceInTimeOrder) {
    animator->Play("Turn");
    engine.Frame(3.0f);
    // The controller lists OnShootEnd before Mark, so this order shows that events are fired by
    // time and not by their place in the file.
    EXPECT_EQ(events->calls, (std::vector<std::string>{"Mark", "OnShootEnd"}));
    Run(1.0f);
    EXPECT_EQ(events->Count("OnShootEnd"), 1) << "a one-shot fires its events once";

    // Emptied so that the second half is compared on its own.
    events->calls.clear();
    animator->Play("Spin");
    // 2.5 seconds cover two whole plays and half of a third, and each of them passes both 0 and
    // 0.25.
    engine.Frame(2.5f);
    EXPECT_EQ(events->calls, (std::vector<std::string>{"Begin", "Mark", "Begin", "Mark", "Begin", "Mark"}));
}

TEST_F(AnimatorRun, ADisabledAnimatorNeitherAdvancesNorPosesNorCalls) {
    animator->Play("Turn");
    Run(0.25f);
    animator->SetEnabled(false);
    // A position that no clip produces, so any pose written while the animator is disabled would
    // show.
    arm->SetLocalPosition({7, 7, 7});
    // Long enough to pass both of Turn's events if time still ran.
    Run(2.0f);
    EXPECT_NEAR(animator->GetNormalizedTime(), 0.25f, 1e-4);
    EXPECT_EQ(arm->localPosition(), (Vector3{7, 7, 7}));
    EXPECT_TRUE(events->calls.empty());

    animator->SetEnabled(true);
    character->SetActive(false);
    Run(1.0f);
    EXPECT_NEAR(animator->GetNormalizedTime(), 0.25f, 1e-4) << "an inactive node's animator waits too";

    character->SetActive(true);
    // From 0.25 to 0.55 the play crosses Mark at 0.5 but not the event at its end, so one call is
    // expected.
    Run(0.3f);
    EXPECT_NEAR(animator->GetNormalizedTime(), 0.55f, 1e-4) << "it goes on where it stopped";
    EXPECT_EQ(events->calls, (std::vector<std::string>{"Mark"}));
}

TEST_F(AnimatorRun, AnUpperLayerOverridesTheBonesItAnimatesByItsWeight) {
    // No layer is given, and Up exists only on layer 1, so the name has to be found there.
    animator->Play("Up");
    engine.Frame(0.05f);
    EXPECT_EQ(arm->localPosition(), (Vector3{-1, 0, 0})) << "weight 0 leaves the base layer's pose";
    animator->SetLayerWeight(1, 0.5f);
    engine.Frame(0.05f);
    // Half way from the base pose (-1, 0, 0) to Up's (0, 1, 0) is (-0.5, 0.5, 0).
    EXPECT_NEAR(arm->localPosition().x, -0.5f, 1e-5);
    EXPECT_NEAR(arm->localPosition().y, 0.5f, 1e-5);
    EXPECT_NEAR(Mathf::DeltaAngle(0, head->localEulerAngles().y), 30, 1e-3) << "bones the layer does not animate keep the base pose";
    // Weights are clamped to 1 on being set, so the getter shows it before the next frame.
    animator->SetLayerWeight(1, 3);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1);
    engine.Frame(0.05f);
    EXPECT_EQ(arm->localPosition(), (Vector3{0, 1, 0}));
    // The layer's weight is still 1, so it is the lack of a clip that lets the base pose through.
    animator->Play("Empty", 1);
    engine.Frame(0.05f);
    EXPECT_EQ(arm->localPosition(), (Vector3{-1, 0, 0})) << "a state without a clip leaves the bones to the layers below";
}

// Poses land between Update and LateUpdate, and every frame, so LateUpdate may override a
// bone without the override sticking.
class BoneWriter : public Component {
    HM_COMPONENT(BoneWriter)
public:
    // Must be set before the first frame, because both callbacks use it without a check.
    Node* bone = nullptr;
    Vector3 seenInLateUpdate;
    void Update() override { bone->SetLocalPosition({9, 9, 9}); }
    void LateUpdate() override {
        // Read before writing, or the component would only see its own value.
        seenInLateUpdate = bone->localPosition();
        bone->SetLocalPosition({5, 5, 5});
    }
};

TEST_F(AnimatorRun, ThePoseIsWrittenAfterUpdateAndBeforeLateUpdateEveryFrame) {
    // Added after the animator, so if poses were written during Update in component order, the 9s
    // would still be there in LateUpdate.
    auto* writer = character->AddComponent<BoneWriter>();
    writer->bone = arm;
    // From the second frame on, the arm starts at the 5s left by the last LateUpdate. Left's pose
    // has not changed, so seeing -1 again shows that it is rewritten even when nothing moved.
    for (int i = 0; i < 3; ++i) {
        engine.Frame(0.05f);
        EXPECT_EQ(writer->seenInLateUpdate, (Vector3{-1, 0, 0}));
        EXPECT_EQ(arm->localPosition(), (Vector3{5, 5, 5}));
    }
}

TEST_F(AnimatorRun, EventsReachEveryComponentOfTheNodeThatHasTheMethod) {
    auto* second = character->AddComponent<AnimEventProbe>();
    animator->Play("Turn");
    // Runs a little past the one-second play, so rounding cannot leave the event at its very end
    // unreached.
    Run(1.1f);
    EXPECT_EQ(events->Count("OnShootEnd"), 1);
    EXPECT_EQ(second->Count("OnShootEnd"), 1);
}

TEST(AnimatorWithoutController, StaysStillAndAnswersWithDefaults) {
    Engine engine;
    Scene* scene = SceneManager::Activate(std::make_unique<Scene>("NoController"));
    Node* node = scene->CreateNode("Guide");
    auto* animator = node->AddComponent<Animator>();
    LogCapture log;
    // With no controller there is no parameter to store the value in, so GetBool below still
    // answers false.
    animator->SetBool("x", true);
    animator->CrossFade("leave_to_shoot", 0);
    animator->SetLayerWeight(1, 1);
    engine.RunFrames(3);
    EXPECT_EQ(animator->GetCurrentStateName(), "");
    EXPECT_FALSE(animator->GetBool("x"));
    EXPECT_EQ(animator->layerCount(), 0);
    EXPECT_TRUE(log.Contains("has no controller"));
}

}  // namespace
}  // namespace hm
