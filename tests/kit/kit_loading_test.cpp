// The kit in files: variable and event assets load once and are shared by every scene that
// names them; kit components load from scene files; a wrong type is refused with a line naming
// the file, the node, the component and the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kit/bool_variable.hpp"
#include "kit/game_event.hpp"
#include "kit/node_variables.hpp"
#include "kit/number_variables.hpp"
#include "kit/sprite_variable.hpp"
#include "kit/string_variable.hpp"
#include "kit/ui_updaters.hpp"
#include "kit/vector3_variable.hpp"
#include "platform/core/log.hpp"
#include "support/profile_store.hpp"
#include "support/kit_scene.hpp"

namespace hm {
namespace {

// An asset folder of its own, with the kit's files of these tests.
class KitFiles : public test::KitSceneTest {
protected:
    // The asset root is shared state outside the fixture, so the old one is remembered before it
    // is replaced. The files must be on disk before a test loads them; each test gets its own
    // folder and can add or overwrite files freely.
    void SetUp() override {
        previousRoot_ = AssetDatabase::Root();
        AssetDatabase::SetRoot(folder_.Path().string());
        Write("kit/ping.json", R"({"asset": "GameEvent"})");
        Write("kit/gold.json", R"({"asset": "StringVariable", "value": "12"})");
        Write("kit/flag.json", R"({"asset": "BoolVariable", "value": true})");
        Write("kit/speed.json", R"({"asset": "FloatVariable", "value": 2.5})");
        Write("kit/count.json", R"({"asset": "IntVariable", "value": 3})");
        Write("kit/spawn_at.json", R"({"asset": "Vector3Variable", "value": [1, 2, 3]})");
        Write("kit/icon.json", R"({"asset": "SpriteVariable", "value": "gem"})");
        // This variable's value is itself a reference to another asset file, so loading it also
        // needs the prefab written below.
        Write("kit/crate.json", R"({"asset": "NodeTemplateVariable", "value": "@prefabs/crate.json"})");
        // No "value" is given, which leaves the variable without a node.
        Write("kit/player.json", R"({"asset": "NodeVariable"})");
        // Each null makes an empty slot, so the array has length 2 while holding no nodes.
        Write("kit/doors.json", R"({"asset": "NodeArrayVariable", "value": [null, null]})");
        Write("prefabs/crate.json", R"({"root": {"name": "Crate"}})");
    }
    // The base class tears down first, while the root still points at this test's folder. Only
    // then is the old root put back, so later tests don't look for their assets here.
    void TearDown() override {
        test::KitSceneTest::TearDown();
        AssetDatabase::SetRoot(previousRoot_);
    }
    // An ofstream does not create missing folders, so they are made first. The stream is a
    // temporary that closes at the end of its statement, which puts the text on disk before the
    // next line can load it.
    void Write(const std::string& relativePath, const std::string& text) {
        const std::filesystem::path path = folder_.Path() / relativePath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    testing::TemporaryDirectory folder_;
    std::string previousRoot_;
};

TEST_F(KitFiles, EveryVariableKindLoadsItsValue) {
    EXPECT_EQ(AssetDatabase::Load<StringVariable>("kit/gold.json")->value, "12");
    EXPECT_TRUE(AssetDatabase::Load<BoolVariable>("kit/flag.json")->value);
    EXPECT_EQ(AssetDatabase::Load<FloatVariable>("kit/speed.json")->value, 2.5f);
    EXPECT_EQ(AssetDatabase::Load<IntVariable>("kit/count.json")->value, 3);
    EXPECT_EQ(AssetDatabase::Load<Vector3Variable>("kit/spawn_at.json")->value.z, 3.0f);
    EXPECT_EQ(AssetDatabase::Load<SpriteVariable>("kit/icon.json")->value, "gem");
    // The variable must hold the very prefab that LoadPrefab returns for the same path, not just
    // one with the same content.
    EXPECT_EQ(AssetDatabase::Load<NodeTemplateVariable>("kit/crate.json")->value.Get(),
              AssetDatabase::LoadPrefab("prefabs/crate.json"));
    EXPECT_FALSE(AssetDatabase::Load<NodeVariable>("kit/player.json")->value);
    EXPECT_EQ(AssetDatabase::Load<NodeArrayVariable>("kit/doors.json")->Length(), 2);
    EXPECT_TRUE(AssetDatabase::Load<GameEvent>("kit/ping.json")->listeners.empty());
}

TEST_F(KitFiles, ScenesNamingAVariableShareOneObjectWhoseValueLastsTheRun) {
    // raiseWhenEnabled makes the label take the string as soon as the scene is loaded, so the test
    // never has to raise the event.
    const char* scene = R"({"nodes": [{"name": "Gold", "components": [{"component": "Text"},
      {"component": "UpdateText", "gameEvent": "@kit/ping.json", "raiseWhenEnabled": true,
       "targetString": "@kit/gold.json", "targetText": "Gold"}]}]})";
    Load(scene);
    EXPECT_EQ(At<ui::Text>("Gold").text, "12");
    // Set changes the value in memory and leaves the file at "12". The label is not told either:
    // it shows the new text only because the next scene's updater pushes it when enabled.
    AssetDatabase::Load<StringVariable>("kit/gold.json")->Set(std::string("40"));
    Load(scene);  // the next scene: the same asset, its run-time value kept
    // If the second scene had read the file again, the label would be back at "12".
    EXPECT_EQ(At<ui::Text>("Gold").text, "40");
    // The addresses of the two lists are compared. Two separate copies of the event would both
    // load without error but would have different addresses.
    EXPECT_EQ(&At<UpdateText>("Gold").gameEvent->listeners, &AssetDatabase::Load<GameEvent>("kit/ping.json")->listeners);
}

// One scene that must be refused. The component text goes into the node's component list, and both
// error texts are parts to search for, not whole messages.
struct BadKitFile {
    const char* name;
    const char* assetFile;  // written to kit/bad.json unless empty
    const char* component;  // the component's JSON on node "Hud/Gold"
    const char* sceneError;
    // Empty when the asset files are valid and only the scene's use of them is wrong; the log is
    // then not checked.
    const char* loggedError;  // the asset's own refusal, when it has one
};

// Deriving from KitFiles gives the cases valid assets of the wrong type, such as the bool in
// kit/flag.json named by a string field.
class BadKitFileIsRefused : public KitFiles, public ::testing::WithParamInterface<BadKitFile> {};

TEST_P(BadKitFileIsRefused, WithALineNamingFileNodeComponentAndField) {
    const BadKitFile& c = GetParam();
    // This tests the first character, so an empty string writes no file. When there is one, it
    // must be written before the scene that names it is loaded.
    if (*c.assetFile) Write("kit/bad.json", c.assetFile);
    // The capture starts before loading because an asset's own refusal is logged on the way, while
    // the scene's refusal comes back in r.error.
    LogCapture log;
    // The node has a Text and a Slider but no Toggle, which is what the case with the missing
    // widget relies on. The last argument is the file name that the error messages start with; the
    // scene itself comes from the text.
    SceneLoadResult r = LoadSceneText(std::string(R"({"nodes": [{"name": "Hud", "children": [{"name": "Gold",
      "components": [{"component": "Text"}, {"component": "Slider"}, )") + c.component + "]}]}]}",
                                      "scenes/menu.json");
    // One bad field refuses the whole scene; no scene comes back with the component left out.
    EXPECT_FALSE(r.scene);
    // rfind with position 0 can match only at the very start, so the result is 0 just when the
    // message begins with the file, the node and the component.
    EXPECT_EQ(r.error.rfind(R"(scenes/menu.json: node "Hud/Gold" component ")", 0), 0u) << r.error;
    EXPECT_NE(r.error.find(c.sceneError), std::string::npos) << r.error;
    if (*c.loggedError) {
        EXPECT_TRUE(log.Contains(c.loggedError)) << log.Joined();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadKitFileIsRefused,
    ::testing::Values(
        BadKitFile{"EventFieldNamesAVariable", "", R"({"component": "UpdateText", "gameEvent": "@kit/gold.json"})",
                   R"(node "Hud/Gold" component "UpdateText" field "gameEvent": "@kit/gold.json" has nothing of the field's type)",
                   ""},
        BadKitFile{"StringFieldNamesABool", "", R"({"component": "UpdateText", "targetString": "@kit/flag.json"})",
                   R"(node "Hud/Gold" component "UpdateText" field "targetString": "@kit/flag.json" has nothing)", ""},
        BadKitFile{"NumberFieldNamesABool", "", R"({"component": "UpdateSlider", "targetVariable": "@kit/flag.json"})",
                   R"(node "Hud/Gold" component "UpdateSlider" field "targetVariable": "@kit/flag.json" has nothing)", ""},
        BadKitFile{"WidgetFieldNamesANodeWithoutIt", "",
                   R"({"component": "UpdateToggle", "targetToggle": "Hud/Gold"})",
                   R"(node "Hud/Gold" component "UpdateToggle" field "targetToggle": "Hud/Gold" has nothing)", ""},
        BadKitFile{"FlagIsNotABoolean", "", R"({"component": "UpdateText", "raiseWhenEnabled": "yes"})",
                   R"(component "UpdateText" field "raiseWhenEnabled": expected a boolean, got a string)", ""},
        BadKitFile{"PlainListenerHasNoUpdaterFlag", "", R"({"component": "GameEventListener", "raiseWhenEnabled": true})",
                   R"(node "Hud/Gold" component "GameEventListener" field "raiseWhenEnabled": unknown field)", ""},
        BadKitFile{"NumberIsAString", "", R"({"component": "NumberToNumberVariable_Comparison", "fixedNumber": "2"})",
                   R"(component "NumberToNumberVariable_Comparison" field "fixedNumber": expected a number, got a string)", ""},
        BadKitFile{"ActionListIsNotAnObject", "", R"({"component": "ConditionalEvent_BoolVariable", "IfTrue": []})",
                   R"(component "ConditionalEvent_BoolVariable" field "IfTrue": expected an object, got an array)", ""},
        BadKitFile{"VariableValueOfTheWrongType", R"({"asset": "IntVariable", "value": "three"})",
                   R"({"component": "UpdateSlider", "targetVariable": "@kit/bad.json"})",
                   R"(node "Hud/Gold" component "UpdateSlider" field "targetVariable": cannot load "kit/bad.json")",
                   R"(kit/bad.json: asset "IntVariable" field "value": expected an integer, got a string)"},
        BadKitFile{"EventFileNamesListeners", R"({"asset": "GameEvent", "listeners": []})",
                   R"({"component": "GameEventListener", "gameEvent": "@kit/bad.json"})",
                   R"(field "gameEvent": cannot load "kit/bad.json")",
                   R"(kit/bad.json: asset "GameEvent" field "listeners": unknown field)"},
        BadKitFile{"NodeVariableHoldingASceneNodePath", R"({"asset": "NodeVariable", "value": "Hud/Gold"})",
                   R"({"component": "AssignNode", "nodeVariable": "@kit/bad.json"})",
                   R"(component "AssignNode" field "nodeVariable": cannot load "kit/bad.json")",
                   R"(kit/bad.json: asset "NodeVariable" field "value": "Hud/Gold" is not an "@asset" reference)"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace hm
