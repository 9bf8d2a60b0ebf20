// The kit's other components: copies made on an event, delayed raises, and nodes published
// in variables.
#include <gtest/gtest.h>

#include "kit/assign_node.hpp"
#include "kit/bool_variable.hpp"
#include "kit/create_node_on_event.hpp"
#include "kit/delayed_event.hpp"
#include "kit/number_variables.hpp"
#include "platform/core/log.hpp"
#include "platform/core/time.hpp"
#include "support/kit_scene.hpp"

namespace hm {
namespace {

// Runs event components in small scenes wired by asset path. A test adds its events and variables
// first, because the scene text names them under @kit_test, then loads the scene, raises an event
// or runs frames, and reads the results. Where a response adds 1 to a Probe, its count tells how
// often the wiring has fired.
class EventComponents : public test::KitSceneTest {};

TEST_F(EventComponents, AResponseChangesVariablesAndRaisesAnotherEventThroughItsWiring) {
    GameEvent& ping = AddAsset<GameEvent>("ping");
    AddAsset<GameEvent>("pong");
    BoolVariable& flag = AddAsset<BoolVariable>("flag");
    IntVariable& count = AddAsset<IntVariable>("count");
    Load(R"({"nodes": [
      {"name": "Counter", "components": [{"component": "Probe"}]},
      {"name": "OnPing", "components": [{"component": "GameEventListener", "gameEvent": "@kit_test/ping.json",
        "response": {"entries": [
          {"asset": "@kit_test/flag.json", "component": "BoolVariable", "method": "Reverse"},
          {"asset": "@kit_test/count.json", "component": "IntVariable", "method": "Add", "argument": "5"},
          {"asset": "@kit_test/pong.json", "component": "GameEvent", "method": "Raise"}]}}]},
      {"name": "OnPong", "components": [{"component": "GameEventListener", "gameEvent": "@kit_test/pong.json",
        "response": )" + test::AddOne("Counter") + "}]}]}");
    // A raise runs its responses before it returns, so no frame is needed. Two raises reverse the
    // flag twice, back to false, add 5 twice for 10, and reach the Counter twice through pong.
    ping.Raise();
    ping.Raise();
    EXPECT_FALSE(flag.value);
    EXPECT_EQ(count.value, 10);
    EXPECT_EQ(Count("Counter"), 2);
}

TEST_F(EventComponents, CreateNodeOnEventCopiesTheTemplateAtTheSpawnAndKeepsOneWhenAsked) {
    GameEvent& spawn = AddAsset<GameEvent>("spawn");
    // The template belongs to this test and stays outside the scene; the variable is given its
    // bare pointer, so it has to live until the last raise.
    auto crate = std::make_unique<Node>("Crate");
    NodeTemplateVariable& templ = AddAsset<NodeTemplateVariable>("crate");
    templ.value = crate.get();
    const char* scene = R"({"nodes": [
      {"name": "Counter", "components": [{"component": "Probe"}]},
      {"name": "Spawn", "position": [1, 2, 3], "rotation": [0, 90, 0]},
      {"name": "Maker", "components": [{"component": "CreateNodeOnEvent", "gameEvent": "@kit_test/spawn.json",
        "targetNode": "@kit_test/crate.json", "targetSpawn": "Spawn", "keepOnlyOneInstance": true,
        "response": {"entries": [{"target": "Counter", "component": "Probe", "method": "Add", "argument": "1"}]}}]}]})";
    Load(scene);
    spawn.Raise();
    Ref<Node> first = At<CreateNodeOnEvent>("Maker").previousInstance;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name(), "Crate");
    EXPECT_NEAR((first->position() - Vector3{1, 2, 3}).magnitude(), 0, 1e-5f);
    EXPECT_NEAR(first->eulerAngles().y, 90, 1e-3f);
    EXPECT_EQ(Count("Counter"), 1);
    spawn.Raise();
    // By the end of this frame the first copy is gone and the second has taken its place in
    // previousInstance.
    engine_.Frame(kFrame);
    EXPECT_FALSE(first) << "the first copy is removed";
    EXPECT_TRUE(At<CreateNodeOnEvent>("Maker").previousInstance);
    EXPECT_EQ(Count("Counter"), 2);

    At<CreateNodeOnEvent>("Maker").keepOnlyOneInstance = false;
    spawn.Raise();
    engine_.Frame(kFrame);
    int crates = 0;
    // Two crates remain: the second raise's copy, which is no longer replaced, and the third's.
    // Copies are roots of the scene; the template is not among them and is not counted.
    for (Node* root : scene_->roots()) crates += root->name() == "Crate";
    EXPECT_EQ(crates, 2);
}

TEST_F(EventComponents, CreateNodeOnEventWithoutATemplateLogsAndDoesNothing) {
    GameEvent& spawn = AddAsset<GameEvent>("spawn");
    // Maker has a spawn but no targetNode. The raise then logs the node's name and skips the
    // response as well, which leaves the Counter at 0.
    Load(R"({"nodes": [{"name": "Counter", "components": [{"component": "Probe"}]}, {"name": "Spawn"},
      {"name": "Maker", "components": [{"component": "CreateNodeOnEvent", "gameEvent": "@kit_test/spawn.json",
        "targetSpawn": "Spawn", "response": )" + test::AddOne("Counter") + "}]}]}");
    LogCapture log;
    spawn.Raise();
    EXPECT_TRUE(log.Contains("Create Node On Event Maker")) << log.Joined();
    EXPECT_EQ(Count("Counter"), 0);
}

TEST_F(EventComponents, DelayedEventRaisesAfterItsSecondsOfScaledTimeAndNotAfterItIsGone) {
    AddAsset<GameEvent>("later");
    Load(R"({"nodes": [
      {"name": "Counter", "components": [{"component": "Probe"}]},
      {"name": "Listener", "components": [{"component": "GameEventListener", "gameEvent": "@kit_test/later.json",
        "response": )" + test::AddOne("Counter") + R"(}]},
      {"name": "Delay", "components": [{"component": "DelayedEvent", "targetEvent": "@kit_test/later.json"}]}]})");
    // The scale is global, so the last line puts it back to 1 for later tests. At half speed a
    // delay of 0.5 s takes 1 s of real time, or 60 frames.
    Time::SetTimeScale(0.5f);
    At<DelayedEvent>("Delay").Raise(0.5f);
    engine_.RunFrames(50, 1.0f / 60.0f);  // 0.83 s real, 0.42 s of game time
    EXPECT_EQ(Count("Counter"), 0);
    engine_.RunFrames(20, 1.0f / 60.0f);
    EXPECT_EQ(Count("Counter"), 1);

    // At half speed this delay would end after about 12 frames. The 30 frames run well past it,
    // but the node is destroyed first and its pending raise goes with it.
    At<DelayedEvent>("Delay").Raise(0.1f);
    scene_->Destroy(&NodeAt("Delay"));
    engine_.RunFrames(30, 1.0f / 60.0f);
    EXPECT_EQ(Count("Counter"), 1);
    Time::SetTimeScale(1);
}

TEST_F(EventComponents, AssignNodePublishesItsNodeAndRemovesItself) {
    NodeVariable& player = AddAsset<NodeVariable>("player");
    Load(R"({"nodes": [{"name": "Level", "children": [
      {"name": "Rio", "active": false, "components": [{"component": "AssignNode", "nodeVariable": "@kit_test/player.json"}]}]}]})");
    EXPECT_FALSE(player.value) << "not before its node is enabled";
    // Activation and a frame publish the node and remove the component from it; the node itself
    // stays.
    NodeAt("Level/Rio").SetActive(true);
    engine_.Frame(kFrame);
    EXPECT_EQ(player.value.Get(), &NodeAt("Level/Rio"));
    EXPECT_EQ(NodeAt("Level/Rio").GetComponent<AssignNode>(), nullptr);
    // The variable is an asset and outlives the scene. Its reference turns empty with the scene,
    // so a later reader finds no node instead of a dangling pointer.
    SceneManager::Shutdown();
    EXPECT_FALSE(player.value) << "the node's scene is gone";
}

}  // namespace
}  // namespace hm
