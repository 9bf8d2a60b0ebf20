// Designer-wired calls: resolved at load, called in order with their arguments.
#include <gtest/gtest.h>

#include <limits>

#include "platform/app/engine.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/assets/asset_method_registry.hpp"
#include "platform/assets/method_registry.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/assets/scene_loader.hpp"
#include "support/probe_components.hpp"

namespace hm {

// A shared asset whose methods wired calls can reach.
class Tally : public Asset {
    HM_ASSET(Tally)
public:
    // The sum of the amounts added, which the tests read to see which calls arrived and with what
    // argument.
    int count = 0;
    void Add(int amount) { count += amount; }
};

// These registrations are what let a scene file name "Tally" and its method "Add" as text; an
// entry that names a method without one is refused at load.
HM_REGISTER_ASSET(Tally)
HM_REGISTER_ASSET_METHOD(Tally, Add)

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
    // The log is shared by all probes and tests, so it is emptied after the load and just before
    // the call under test.
    HookLog().clear();
    Probe* target = r.scene->Find("Target")->GetComponent<Probe>();
    // The 2 is the caller's value. The first entry has its own argument and adds 5, Ping takes
    // none, and the last entry has none written and so adds the 2: 5 + 2 = 7.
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
    // The node is destroyed after the load has already resolved the entry, and the flush completes
    // that before Invoke. The entry must therefore notice at call time that its target is gone.
    r.scene->Destroy(r.scene->Find("Target"));
    r.scene->FlushDestroyed();
    HookLog().clear();
    r.scene->Find("Button")->GetComponent<ActionHolder>()->onClick.Invoke();
    EXPECT_TRUE(HookLog().empty());
}

// The result is the number of components called. The ActionHolder between the two probes has no
// Ping, so it is passed over without being counted and without ending the search. A name that no
// component knows gives 0 and is no error.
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
    // Converting a float to an int that cannot hold it is undefined in C++, and so is converting
    // NaN, so the value has to be checked before the cast. The method is still called, hence the
    // result 1, but it adds 0 and the counter stays where it was.
    for (float argument : {1e20f, -1e20f, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_EQ(MethodRegistry::SendMessage(node, "Add", MethodArgument{argument}), 1);
        EXPECT_EQ(probe->counter, 0) << argument;
    }
    // A value in range loses its fraction, so 3.75 adds 3.
    MethodRegistry::SendMessage(node, "Add", MethodArgument{3.75f});
    EXPECT_EQ(probe->counter, 3);
}

// The asset database is shared by the whole process, so each test adds its own Tally and clears
// the database afterwards. The database owns the asset; `tally` merely points at it and must not
// be used after the clearing.
class ActionListOnAssets : public ::testing::Test {
protected:
    void SetUp() override { tally = static_cast<Tally*>(AssetDatabase::Add("test/tally.json", std::make_unique<Tally>())); }
    void TearDown() override { AssetDatabase::Clear(); }
    // The text is pasted between the brackets of the entry list, so it may hold one entry or
    // several separated by commas.
    static SceneLoadResult LoadButton(const std::string& entries) {
        return LoadSceneText(R"({"nodes": [{"name": "Target", "components": [{"component": "Probe"}]},
          {"name": "Button", "components": [{"component": "ActionHolder", "onClick": {"entries": [)" + entries +
                                 "]}}]}]}",
                             "actions.json");
    }
    Tally* tally = nullptr;
};

TEST_F(ActionListOnAssets, AnEntryCallsASharedAssetWithItsArgumentOrTheCallersValue) {
    SceneLoadResult r = LoadButton(R"({"asset": "@test/tally.json", "component": "Tally", "method": "Add", "argument": "3"},
        {"target": "Target", "component": "Probe", "method": "Add", "argument": "1"},
        {"asset": "@test/tally.json", "component": "Tally", "method": "Add"})");
    ASSERT_TRUE(r.scene) << r.error;
    r.scene->Find("Button")->GetComponent<ActionHolder>()->onClick.Invoke(MethodArgument{2});
    // The tally gets 3 from the first entry's own argument and 2 from the caller through the last
    // entry. The probe in between gets its written 1 and not the caller's 2.
    EXPECT_EQ(tally->count, 5);
    EXPECT_EQ(r.scene->Find("Target")->GetComponent<Probe>()->counter, 1);
}

TEST_F(ActionListOnAssets, AWrongAssetEntryRefusesTheFile) {
    struct Case {
        const char* entry;
        const char* expected;
    };
    // The asset exists in every case, so each refusal has another cause: the named type is not the
    // asset's, the type has no such method, or the entry gives two receivers at once.
    const Case cases[] = {
        {R"({"asset": "@test/tally.json", "component": "Probe", "method": "Add"})", R"(is a Tally, not a "Probe")"},
        {R"({"asset": "@test/tally.json", "component": "Tally", "method": "Explode"})",
         R"(no method "Explode" on asset type "Tally")"},
        {R"({"asset": "@test/tally.json", "target": "Target", "component": "Tally", "method": "Add"})",
         "names both a target node and an asset"},
    };
    for (const Case& c : cases) {
        SceneLoadResult r = LoadButton(c.entry);
        EXPECT_FALSE(r.scene);
        // The message must lead to the exact place, down to the field and the entry's index, and
        // then give the reason checked below.
        EXPECT_NE(r.error.find(R"(actions.json: node "Button" component "ActionHolder" field "onClick": entries[0]: )"),
                  std::string::npos)
            << r.error;
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
    }
}

}  // namespace
}  // namespace hm
