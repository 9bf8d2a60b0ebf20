// The order in which the engine calls components, and what destruction does to them.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/app/engine.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/input.hpp"
#include "platform/core/scene_system.hpp"
#include "platform/core/time.hpp"
#include "support/probe_components.hpp"

namespace hm {
namespace {

using test::HookLog;
using test::HooksMatching;
using test::Probe;

// Each test gets a new fixture, and with it a new engine, but the hook log is shared between tests
// and has to be emptied in SetUp. Load hands the scene over to SceneManager and returns a plain
// pointer, which is good only until another scene is activated.
class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { HookLog().clear(); }
    Scene* Load(const std::string& text) {
        SceneLoadResult r = LoadSceneText(text, "lifecycle.json");
        // A fatal ASSERT needs a function that returns void, so a failed load is recorded here and
        // the test goes on.
        EXPECT_TRUE(r.scene) << r.error;
        return SceneManager::Activate(std::move(r.scene));
    }
    Engine engine;
};

// A and B are active roots. Off is an inactive child of B, so its hooks appear only in tests that
// activate it.
constexpr const char* kTwoProbes = R"({"nodes": [
  {"name": "A", "components": [{"component": "Probe", "label": "a"}]},
  {"name": "B", "components": [{"component": "Probe", "label": "b"}],
   "children": [{"name": "Off", "active": false, "components": [{"component": "Probe", "label": "off"}]}]}
]})";

TEST_F(Lifecycle, EveryAwakeRunsBeforeAnyStartAndStartBeforeTheFirstUpdate) {
    Load(kTwoProbes);
    engine.Frame(1.0f / 60);
    // Awake and OnEnable come as a pair for each component, while Start waits until both
    // components have had theirs.
    std::vector<std::string> expected = {"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable", "a:Start", "b:Start"};
    std::vector<std::string> firstSix(HookLog().begin(), HookLog().begin() + 6);
    EXPECT_EQ(firstSix, expected);
    // No FixedUpdate in a 1/60 frame (the step is 0.02 s), so Update comes next.
    EXPECT_EQ(HookLog()[6], "a:Update");
    EXPECT_TRUE(HooksMatching("off:").empty()) << "an inactive node's components do not wake";
}

// Notes in the hook log when a frame's pointer events reach the scene's systems (the UI's
// pointer routing is such a system).
class InputWitness : public SceneSystem {
public:
    void OnInput(const std::vector<InputEvent>& events) override {
        if (!events.empty()) HookLog().push_back("input");
    }
};
// The value is not read. Its initializer matters: it registers the factory before the tests run.
[[maybe_unused]] const int kInputWitnessSlot =
    RegisterSceneSystem([](Scene&) { return std::make_unique<InputWitness>(); });

TEST_F(Lifecycle, APressInAScenesFirstFrameFindsItsComponentsStarted) {
    Load(kTwoProbes);
    Input::Push(InputEvent{InputEventType::PointerDown, {270, 300}});
    engine.Frame(1.0f / 60);
    // Gives the position of an entry in the log, or the log's size when the entry is absent.
    auto at = [](const std::string& entry) { return std::find(HookLog().begin(), HookLog().end(), entry) - HookLog().begin(); };
    // Needed before the comparisons below: a missing "input" would have the log's size as its
    // position, and so would pass as coming after b:Start.
    ASSERT_LT(at("input"), static_cast<long>(HookLog().size())) << "the press reached the scene";
    EXPECT_LT(at("b:Start"), at("input"));
    EXPECT_LT(at("input"), at("a:Update"));
}

TEST_F(Lifecycle, ActivatingANodeWakesItsComponentsOnceAndDeactivatingDisablesThem) {
    Scene* scene = Load(kTwoProbes);
    engine.Frame(1.0f / 60);
    Node* off = scene->Find("B/Off");
    ASSERT_NE(off, nullptr);
    // These three switches happen between frames. The first wakes and enables the probe, and the
    // later ones add just OnDisable and OnEnable, since Awake is not repeated.
    off->SetActive(true);
    off->SetActive(false);
    off->SetActive(true);
    engine.Frame(1.0f / 60);
    // Start waits for the frame and comes before the fixed step. That step is due because two
    // frames of 1/60 s add up to about 0.033 s, which holds one step of 0.02 s.
    EXPECT_EQ(HooksMatching("off:"),
              (std::vector<std::string>{"off:Awake", "off:OnEnable", "off:OnDisable", "off:OnEnable", "off:Start",
                                        "off:FixedUpdate", "off:Update", "off:LateUpdate"}));
}

TEST_F(Lifecycle, ParentDeactivationStopsChildUpdates) {
    Scene* scene = Load(kTwoProbes);
    engine.Frame(1.0f / 60);
    scene->Find("A")->SetActive(false);
    // Cleared after the deactivation, so that A's own OnDisable does not count as a hook from the
    // next frame.
    HookLog().clear();
    engine.Frame(1.0f / 60);
    EXPECT_TRUE(HooksMatching("a:").empty());
    EXPECT_FALSE(HooksMatching("b:Update").empty());
}

TEST_F(Lifecycle, ADisabledComponentIsAwakeButNotEnabledOrStarted) {
    Load(R"({"nodes": [{"name": "A", "components": [{"component": "Probe", "label": "a", "enabled": false}]}]})");
    engine.Frame(1.0f / 60);
    EXPECT_EQ(HooksMatching("a:"), (std::vector<std::string>{"a:Awake"}));
}

TEST_F(Lifecycle, FixedUpdateRunsOncePerStepAndTheStepCountIsBounded) {
    Load(R"({"nodes": [{"name": "A", "components": [{"component": "Probe", "label": "a"}]}]})");
    engine.Frame(0.1f);  // five steps of 0.02 s
    EXPECT_EQ(HooksMatching("a:FixedUpdate").size(), 5u);
    HookLog().clear();
    engine.Frame(10.0f);  // a stall: only the bounded number of steps runs
    // Ten seconds would be 500 steps of 0.02 s without the bound.
    EXPECT_EQ(HooksMatching("a:FixedUpdate").size(), static_cast<std::size_t>(Time::kMaxFixedStepsPerFrame));
    HookLog().clear();
    engine.Frame(0.02f);  // and the backlog is dropped, not replayed
    // A kept backlog would fill this frame with steps up to the bound again. One step shows that
    // just the new 0.02 s was counted.
    EXPECT_EQ(HooksMatching("a:FixedUpdate").size(), 1u);
}

TEST_F(Lifecycle, DestroyingDuringUpdateWaitsForTheEndOfThePhase) {
    Scene* scene = Load(kTwoProbes);
    engine.Frame(1.0f / 60);
    Node* b = scene->Find("B");
    // The handles are taken before the destruction because they can be tested afterwards, when the
    // plain pointer b no longer points to a live node.
    Ref<Node> bRef = b;
    Ref<Probe> bProbe = b->GetComponent<Probe>();
    scene->Find("A")->GetComponent<Probe>()->onUpdate = [&](Probe& self) {
        // A updates before B, so B is marked before its own turn in this Update phase comes.
        self.scene().Destroy(bRef.Get());
        EXPECT_TRUE(bRef) << "the node still exists until the phase ends";
    };
    HookLog().clear();
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(bRef);
    EXPECT_FALSE(bProbe);
    EXPECT_TRUE(HooksMatching("b:Update").empty()) << "a node marked for destruction gets no more updates";
    // The fixed step runs ahead of Update, so B still gets it. OnDisable and OnDestroy follow when
    // the phase ends, and there is no LateUpdate.
    EXPECT_EQ(HooksMatching("b:"), (std::vector<std::string>{"b:FixedUpdate", "b:OnDisable", "b:OnDestroy"}));
    // The inactive child was never awake, so it gets no OnDestroy.
    EXPECT_TRUE(HooksMatching("off:").empty());
}

TEST_F(Lifecycle, AComponentCanDestroyItsOwnNodeAndSpawnOthersDuringIteration) {
    Scene* scene = Load(kTwoProbes);
    engine.Frame(1.0f / 60);
    scene->Find("A")->GetComponent<Probe>()->onUpdate = [](Probe& self) {
        Node* spawned = self.scene().CreateNode("Spawned");
        auto probe = std::make_unique<Probe>();
        // Set before attaching, so that Awake and OnEnable are already logged under this label.
        probe->label = "spawned";
        spawned->AttachComponent(std::move(probe));
        // The node lives on until the phase ends, so self can still be used on the next line.
        self.scene().Destroy(&self.node());
        self.onUpdate = nullptr;
    };
    engine.Frame(1.0f / 60);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(scene->Find("A"), nullptr);
    // One round of update hooks after two frames: the probe wakes when it is attached, in the
    // first frame, and starts and updates from the second.
    EXPECT_EQ(HooksMatching("spawned:"), (std::vector<std::string>{"spawned:Awake", "spawned:OnEnable", "spawned:Start",
                                                                   "spawned:FixedUpdate", "spawned:Update",
                                                                   "spawned:LateUpdate"}));
}

TEST_F(Lifecycle, HandlesReadAbsentOnceTheirObjectIsGone) {
    Scene* scene = Load(kTwoProbes);
    Node* a = scene->Find("A");
    Ref<Node> node = a;
    Ref<Probe> probe = a->GetComponent<Probe>();
    Ref<Component> asBase = probe;
    scene->Destroy(a->GetComponent<Probe>());
    // No frame runs in this test, so the pending destruction is carried out by hand. The component
    // goes and its node stays.
    scene->FlushDestroyed();
    EXPECT_TRUE(node);
    EXPECT_FALSE(probe);
    EXPECT_FALSE(asBase);
    EXPECT_EQ(a->GetComponent<Probe>(), nullptr);
    SceneManager::Activate(nullptr);  // unloading the scene ends every handle into it
    EXPECT_FALSE(node);
}

}  // namespace
}  // namespace hm
