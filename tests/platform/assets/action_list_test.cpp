// Designer-wired calls: resolved at load, called in order with their arguments.
#include <gtest/gtest.h>

#include <limits>

#include "platform/app/engine.hpp"
#include "platform/assets/method_registry.hpp"
#include "platform/assets/scene_loader.hpp"
#include "support/probe_components.hpp"

namespace hm {
namespace {

using test::ActionHolder;
using test::HookLog;
using test::Probe;

TEST(ActionListTest, CallsEachEntryInOrderWithItsArgumentOrTheCallersValue) {
    SceneLoadResult r = LoadSceneText(R"({"nodes": [
      {"name": "Target", "components": [{"component": "Probe", "label": "t"}]},
      {"name": "Button", "components": [{"component": "ActionHolder", "onClick": {"entries": [
        {"target": "Target", "component": "Probe", "method": "Add", "argument": "5"},
        {"target": "Target", "component": "Probe", "method": "Ping"},
        {"target": "Target", "component": "Probe", "method": "Add"}]}}]}
    ]})", "actions.json");
    ASSERT_TRUE(r.scene) << r.error;
    HookLog().clear();
    Probe* target = r.scene->Find("Target")->GetComponent<Probe>();
    r.scene->Find("Button")->GetComponent<ActionHolder>()->onClick.Invoke(MethodArgument{2});
    EXPECT_EQ(target->counter, 7);
    EXPECT_EQ(HookLog(), std::vector<std::string>{"t:Ping"});
}

TEST(ActionListTest, AnEntryWhoseTargetWasDestroyedIsSkipped) {
    SceneLoadResult r = LoadSceneText(R"({"nodes": [
      {"name": "Target", "components": [{"component": "Probe"}]},
      {"name": "Button", "components": [{"component": "ActionHolder", "onClick": {"entries": [
        {"target": "Target", "component": "Probe", "method": "Ping"}]}}]}
    ]})", "actions.json");
    ASSERT_TRUE(r.scene) << r.error;
    r.scene->Destroy(r.scene->Find("Target"));
    r.scene->FlushDestroyed();
    HookLog().clear();
    r.scene->Find("Button")->GetComponent<ActionHolder>()->onClick.Invoke();
    EXPECT_TRUE(HookLog().empty());
}

TEST(ActionListTest, SendMessageCallsTheMethodOnEveryComponentThatHasIt) {
    Node node("Actor");
    node.AddComponent<Probe>()->label = "one";
    node.AddComponent<ActionHolder>();
    node.AddComponent<Probe>()->label = "two";
    HookLog().clear();
    EXPECT_EQ(MethodRegistry::SendMessage(node, "Ping"), 2);
    EXPECT_EQ(HookLog(), (std::vector<std::string>{"one:Ping", "two:Ping"}));
    EXPECT_EQ(MethodRegistry::SendMessage(node, "NoSuchMethod"), 0);
}

TEST(ActionListTest, AFloatArgumentBeyondAnIntegerCallsTheIntMethodWithZero) {
    Node node("Actor");
    Probe* probe = node.AddComponent<Probe>();
    for (float argument : {1e20f, -1e20f, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_EQ(MethodRegistry::SendMessage(node, "Add", MethodArgument{argument}), 1);
        EXPECT_EQ(probe->counter, 0) << argument;
    }
    MethodRegistry::SendMessage(node, "Add", MethodArgument{3.75f});
    EXPECT_EQ(probe->counter, 3);
}

}  // namespace
}  // namespace hm
