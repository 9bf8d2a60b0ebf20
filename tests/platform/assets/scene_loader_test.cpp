// Scene files: what loads, and how every kind of bad file is refused.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/app/engine.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/log.hpp"
#include "support/probe_components.hpp"

namespace hm {
namespace {

using test::Probe;
using test::RecordHolder;

// `text` is a std::string, unlike in a table of plain literals, because many cases are put
// together by the helpers below. `name` ends up in the test's name, so it must be unique and hold
// only letters, digits and underscores.
struct BadFile {
    const char* name;
    std::string text;
    const char* expected;  // the refusal line must contain this
};

// The prefab is set up once for the whole suite, before its first case, and the cases share it.
// They can do so because each only tries to load a scene that is refused.
class BadSceneFile : public ::testing::TestWithParam<BadFile> {
public:
    // A prefab for the override cases.
    static void SetUpTestSuite() {
        // The root has a Probe and "Inner" has none, which gives the override cases a component to
        // address on the root and a bare node below it.
        auto prefab = std::make_unique<Node>("Target");
        prefab->AddComponent<Probe>();
        prefab->AddChild(std::make_unique<Node>("Inner"));
        // The database takes ownership. The path is only a key here: a scene that names it gets
        // this node tree, and no such file is needed.
        AssetDatabase::AddPrefab("prefabs/test_target.json", std::move(prefab));
    }
};

// `levels` arrays, one inside the next.
std::string NestedArrays(int levels) { return std::string(static_cast<std::size_t>(levels), '[') + std::string(static_cast<std::size_t>(levels), ']'); }

// A scene whose one node holds `levels` - 1 more, each the only child of the one before.
std::string NestedNodes(int levels) {
    // The outer node is left open so that each round can add a child inside it. NestedNodes(2)
    // gives {"nodes": [{"name": "L", "children": [{"name": "L"}]}]}.
    std::string text = R"({"nodes": [{"name": "L")";
    // Each round opens an object and a list, so node k lies 2k + 1 levels deep in the JSON. With
    // 200 nodes the innermost is at 401, past the limit of 256 even though there are fewer than
    // 256 nodes.
    for (int i = 1; i < levels; ++i) text += R"(, "children": [{"name": "L")";
    // Closes the inner nodes with their lists, once for each round above. The outermost node is
    // closed with the scene.
    for (int i = 1; i < levels; ++i) text += "}]";
    return text + "}]}";
}

// A Probe on node "A" with these fields.
std::string ProbeWith(const std::string& fields) {
    // `fields` is the inside of a JSON object, such as "label": 5, without braces or a comma at
    // either end. It must not be empty, because a comma comes before it.
    return R"({"nodes": [{"name": "A", "components": [{"component": "Probe", )" + fields + "}]}]}";
}

std::string Instance(const std::string& overrides) {
    // `overrides` may be any JSON value, since some cases pass a string where a list belongs. The
    // instance is named "T", so the errors speak of "T" and "T/Inner" and not of the prefab's own
    // "Target".
    return R"({"nodes": [{"name": "T", "prefab": "prefabs/test_target.json", "overrides": )" + overrides + "}]}";
}

// `components` RecordHolders on one node, each with a route of `length` waypoints.
std::string ManyRoutes(int components, std::size_t length) {
    // The route is built once and pasted into every component. Its waypoints are empty objects,
    // which name no field and keep the text small for so many elements.
    std::string route = "[";
    for (std::size_t i = 0; i < length; ++i) route += i ? ",{}" : "{}";
    route += "]";
    std::string text = R"({"nodes": [{"name": "A", "components": [)";
    // With 11 components of 100000 waypoints, each list is exactly as long as one list may be. Ten
    // of them reach the 1000000 allowed for a file, and the eleventh goes over, so only the total
    // can be the reason for the refusal.
    for (int i = 0; i < components; ++i) text += std::string(i ? "," : "") + R"({"component": "RecordHolder", "route": )" + route + "}";
    return text + "]}]}";
}

std::string ManyPoints(std::size_t count) {
    std::string list = "[";
    // Called with 100001, one more than a single list may hold, and every point is valid, so the
    // length is the only fault.
    for (std::size_t i = 0; i < count; ++i) list += i ? ",[0,0,0]" : "[0,0,0]";
    return list + "]";
}

TEST_P(BadSceneFile, IsRefusedWithALineNamingFileNodeComponentAndField) {
    const BadFile& c = GetParam();
    SceneLoadResult r = LoadSceneText(c.text, "levels/bad.json");
    // One bad value is enough to refuse the whole file: no scene comes back with the faulty part
    // left out.
    EXPECT_FALSE(r.scene);
    EXPECT_NE(r.error.find("levels/bad.json: "), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
    // Some cases put a newline into a name or a key, so this checks that text from the file is
    // escaped before it goes into the message.
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << "one line";
}

// The integer cases are chosen for what a careless cast would make of them: 4294967296 cut to 32
// bits is 0, and 18446744073709551615 read as signed 64-bit is -1, both of which look valid. In
// the newline cases the raw strings hand the JSON parser a backslash and an n, which it turns into
// a real newline, and the message must show it as \x0a. Paths in the messages run from the top
// node, as in "A/B", and list elements carry their index, as in "route[1].wait".
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSceneFile,
    ::testing::Values(
        BadFile{"SyntaxError", R"({"nodes": [ {"name": "A",, } ]})", "syntax error"},
        BadFile{"UnknownComponent", R"({"nodes": [{"name": "A", "children": [{"name": "B", "components": [{"component": "Nope"}]}]}]})",
                R"(node "A/B" component "Nope": unknown component type)"},
        BadFile{"UnknownField", R"({"nodes": [{"name": "A", "components": [{"component": "Probe", "colour": 1}]}]})",
                R"(node "A" component "Probe" field "colour": unknown field)"},
        BadFile{"WrongValueType", R"({"nodes": [{"name": "A", "components": [{"component": "Probe", "speed": "fast"}]}]})",
                R"(node "A" component "Probe" field "speed": expected a number, got a string)"},
        BadFile{"WrongTypeInsideAList",
                R"({"nodes": [{"name": "A", "components": [{"component": "RecordHolder", "route": [{"wait": 1}, {"wait": true}]}]}]})",
                R"(node "A" component "RecordHolder" field "route[1].wait": expected a number, got a boolean)"},
        BadFile{"PathNamesNoNode", R"({"nodes": [{"name": "A", "components": [{"component": "Probe", "target": "A/Missing"}]}]})",
                R"(node "A" component "Probe" field "target": no node at path "A/Missing")"},
        BadFile{"PathWithoutTheComponent", R"({"nodes": [{"name": "A", "components": [{"component": "Probe", "peer": "B"}]}, {"name": "B"}]})",
                R"(field "peer": "B" has nothing of the field's type)"},
        BadFile{"UnknownNodeField", R"({"nodes": [{"name": "A", "colour": 3}]})", R"(node "A" field "colour": unknown field)"},
        BadFile{"BadLayer", R"({"nodes": [{"name": "A", "layer": "NoSuchLayer"}]})", R"(node "A" field "layer")"},
        BadFile{"MissingPrefab", R"({"nodes": [{"name": "A", "prefab": "prefabs/none.json"}]})", R"(cannot load prefab "prefabs/none.json")"},
        BadFile{"UnknownActionMethod",
                R"({"nodes": [{"name": "A", "components": [{"component": "Probe"}]},
                   {"name": "Button", "components": [{"component": "ActionHolder", "onClick": {"entries": [
                     {"target": "A", "component": "Probe", "method": "Explode"}]}}]}]})",
                R"(no method "Explode" on component "Probe")"},
        // A wrong JSON type wherever the loader reads a value.
        BadFile{"SceneNameIsANumber", R"({"name": 5, "nodes": []})", R"(field "name": expected a scene name of at most 256 bytes, got an integer)"},
        BadFile{"NodesIsAnObject", R"({"nodes": {}})", R"(field "nodes": expected an array, got an object)"},
        BadFile{"NodeIsANumber", R"({"nodes": [5]})", "a node must be an object, got an integer"},
        BadFile{"NodeNameIsANumber", R"({"nodes": [{"name": 5}]})", R"(field "name": expected a string, got an integer)"},
        BadFile{"TagIsANumber", R"({"nodes": [{"name": "A", "tag": 5}]})", R"(node "A" field "tag": expected a string, got an integer)"},
        BadFile{"ActiveIsAString", R"({"nodes": [{"name": "A", "active": "yes"}]})", R"(node "A" field "active": expected a boolean, got a string)"},
        BadFile{"LayerBeyond32Bits", R"({"nodes": [{"name": "A", "layer": 4294967296}]})",
                R"(node "A" field "layer": expected a layer name or a number from 0 to 31, got 4294967296)"},
        BadFile{"LayerIsAnObject", R"({"nodes": [{"name": "A", "layer": {}}]})", "from 0 to 31, got an object"},
        BadFile{"ComponentsIsANumber", R"({"nodes": [{"name": "A", "components": 7}]})", R"(node "A" field "components": expected an array, got an integer)"},
        BadFile{"ChildrenIsAnObject", R"({"nodes": [{"name": "A", "children": {}}]})", R"(node "A" field "children": expected an array, got an object)"},
        BadFile{"ComponentIsANumber", R"({"nodes": [{"name": "A", "components": [7]}]})", R"(node "A": a component must be an object, got an integer)"},
        BadFile{"ComponentTypeIsANumber", R"({"nodes": [{"name": "A", "components": [{"component": 7}]}]})",
                R"(node "A": a component needs its type name in "component")"},
        BadFile{"EnabledIsAString", R"({"nodes": [{"name": "A", "components": [{"component": "Probe", "enabled": "no"}]}]})",
                R"(component "Probe" field "enabled": expected a boolean, got a string)"},
        BadFile{"PrefabIsANumber", R"({"nodes": [{"name": "A", "prefab": 5}]})", R"(field "prefab": expected a prefab path, got an integer)"},
        BadFile{"OverridesIsAString", Instance(R"("all")"), R"(node "T" field "overrides": expected an array, got a string)"},
        BadFile{"OverrideIsANumber", Instance("[3]"), R"(field "overrides"[0]: expected an object, got an integer)"},
        BadFile{"OverrideNodeIsANumber", Instance(R"([{"node": 5, "fields": {}}])"),
                R"(node "T" field "overrides"[0] field "node": expected a string, got an integer)"},
        BadFile{"OverrideComponentIsANumber", Instance(R"([{"component": 7, "fields": {}}])"),
                R"(field "overrides"[0] field "component": expected a string, got an integer)"},
        BadFile{"OverrideNodeFieldsIsANumber", Instance(R"([{"node": "Inner", "fields": 3}])"),
                R"(node "T/Inner": expected an object of node fields, got an integer)"},
        BadFile{"OverrideComponentFieldsIsAList", Instance(R"([{"component": "Probe", "fields": []}])"),
                R"(node "T" component "Probe": expected an object, got an array)"},
        BadFile{"StringFieldIsANumber", ProbeWith(R"("label": 5)"), R"(field "label": expected a string, got an integer)"},
        BadFile{"IntegerBeyond32Bits", ProbeWith(R"("counter": 4294967296)"), R"(field "counter": expected a 32-bit integer, got an integer)"},
        BadFile{"IntegerBeyond64Bits", ProbeWith(R"("counter": 18446744073709551615)"), R"(field "counter": expected a 32-bit integer)"},
        BadFile{"ReferenceIsANumber", ProbeWith(R"("target": 5)"), R"(field "target": expected a node path or an "@asset" name, got an integer)"},
        BadFile{"ListIsAString", ProbeWith(R"("points": "many")"), R"(field "points": expected an array, got a string)"},
        BadFile{"RotationOfLengthZero", R"({"nodes": [{"name": "A", "components": [{"component": "RecordHolder", "facing": [0, 0, 0, 0]}]}]})",
                R"(field "facing": a quaternion of length 0 is no rotation)"},
        BadFile{"LayerNameIsANumber", R"({"nodes": [{"name": "A", "components": [{"component": "RecordHolder", "mask": [5]}]}]})",
                R"(field "mask": no layer named an integer)"},
        // Nesting, sizes and text that would break the error line.
        BadFile{"ArraysNestedPastTheLimit", R"({"nodes": [{"name": "A", "components": [{"component": "Probe", "points": )" + NestedArrays(300) + "}]}]}",
                "nested deeper than 256 levels at byte "},
        BadFile{"NodesNestedPastTheLimit", NestedNodes(200), "nested deeper than 256 levels at byte "},
        BadFile{"AListTooLong", ProbeWith(R"("points": )" + ManyPoints(100001)), R"(field "points": a list of more than 100000 elements)"},
        BadFile{"ListsTooLongTogether", ManyRoutes(11, 100000), R"(component "RecordHolder" field "route": more than 1000000 list elements in one file)"},
        BadFile{"AStringTooLong", ProbeWith(R"("label": ")" + std::string(70000, 'x') + "\""), R"(field "label": a string longer than 65536 bytes)"},
        BadFile{"ANameTooLong", R"({"nodes": [{"name": ")" + std::string(300, 'n') + R"("}]})", R"(field "name": a name longer than 256 bytes)"},
        BadFile{"AKeyWithANewline", R"({"nodes": [{"name": "A", "co\nlour": 1}]})", R"(node "A" field "co\x0alour": unknown field)"},
        BadFile{"ANameWithANewline", R"({"nodes": [{"name": "A\nB", "components": [{"component": "Nope"}]}]})",
                R"(node "A\x0aB" component "Nope": unknown component type)"}),
    [](const ::testing::TestParamInfo<BadFile>& p) { return std::string(p.param.name); });

TEST(SceneLoader, ARefusedLoadKeepsTheRunningScene) {
    Engine engine;
    LogCapture log;
    SceneLoadResult good = LoadSceneText(R"({"name": "Good", "nodes": [{"name": "A", "components": [{"component": "Probe"}]}]})", "good.json");
    ASSERT_TRUE(good.scene) << good.error;
    // Ownership of the scene moves to the manager, so the plain pointer returned is the only way
    // the test can still reach it. It is kept to compare with the active scene after the failed
    // load.
    Scene* running = SceneManager::Activate(std::move(good.scene));
    // The returned text is the error, and an empty one means success.
    EXPECT_FALSE(SceneManager::LoadFileNow("scenes/does-not-exist.json").empty());
    EXPECT_EQ(SceneManager::GetActiveScene(), running);
    EXPECT_TRUE(log.Contains("scenes/does-not-exist.json: cannot read the file"));
    // Being still active is not enough: one frame must also reach the old scene's components. The
    // count of exactly 1 shows that the Probe ran once for this frame and not before it.
    engine.Frame(1.0f / 60);
    EXPECT_EQ(running->Find("A")->GetComponent<Probe>()->updates, 1);
}

TEST(SceneLoader, ReadsTransformsTagsLayersAndComponentFields) {
    SceneLoadResult r = LoadSceneText(R"({"nodes": [
      {"name": "Root", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2], "tag": "Player", "layer": "Obstacle",
       "children": [{"name": "Child", "position": [0, 0, 1],
                     "components": [{"component": "RecordHolder", "mode": 3, "tint": "#ff800080", "mask": ["Obstacle", "Reflective"],
                                     "nodes": ["Root", "Root/Child"]}]}]}
    ]})", "transforms.json");
    ASSERT_TRUE(r.scene) << r.error;
    Node* child = r.scene->Find("Root/Child");
    ASSERT_NE(child, nullptr);
    // The child's offset (0, 0, 1) is scaled to (0, 0, 2), turned by 90 degrees about y to (2, 0,
    // 0), and moved by the parent's (1, 2, 3) to (3, 2, 3). Leaving out the scale would give x =
    // 2, and leaving out the turn would give x = 1 and z = 5.
    EXPECT_NEAR(child->position().x, 3.0f, 1e-5);  // parent turned 90 degrees and scaled by 2
    EXPECT_NEAR(child->position().z, 3.0f, 1e-5);
    EXPECT_EQ(r.scene->Find("Root")->tag(), "Player");
    // The file gives the layer by name, and the number comes from the layer table, where
    // "Obstacle" must be 10.
    EXPECT_EQ(r.scene->Find("Root")->layer(), 10);
    auto* holder = child->GetComponent<RecordHolder>();
    // The file writes the mode as the bare number 3, which must arrive as the matching enum value.
    EXPECT_EQ(holder->mode, test::ProbeMode::Busy);
    // Green is the second pair of hex digits in "#ff800080". 0x80 is 128 of 255, about 0.502, so
    // an exact 0.5 would fail.
    EXPECT_NEAR(holder->tint.g, 128.0f / 255, 1e-6);
    // A list of layer names becomes one bit for each layer: 10 and 11 give 1024 + 2048 = 3072.
    EXPECT_EQ(holder->mask, (1u << 10) | (1u << 11));
    ASSERT_EQ(holder->nodes.size(), 2u);
    // The path leads to the very node that holds the component, so a reference may name a node
    // whose own components are still being read.
    EXPECT_EQ(holder->nodes[1].Get(), child);
}

TEST(SceneLoader, APrefabInstanceTakesItsOverrides) {
    auto prefab = std::make_unique<Node>("Gun");
    // Root and child both have a Probe, with different labels, so the checks can tell which one
    // they are looking at.
    prefab->AddComponent<Probe>()->label = "gun";
    auto muzzle = std::make_unique<Node>("Muzzle");
    muzzle->AddComponent<Probe>()->label = "muzzle";
    prefab->AddChild(std::move(muzzle));
    // Registered under a path without a file, and owned by the database from here on. The same
    // template is fetched again at the end of the test.
    AssetDatabase::AddPrefab("prefabs/test_gun.json", std::move(prefab));

    SceneLoadResult r = LoadSceneText(R"({"nodes": [
      {"name": "Target"},
      {"prefab": "prefabs/test_gun.json", "name": "LeftGun", "position": [5, 0, 0],
       "overrides": [{"node": "Muzzle", "component": "Probe", "fields": {"speed": 9, "target": "Target"}}]}
    ]})", "prefab.json");
    ASSERT_TRUE(r.scene) << r.error;
    // The name in the scene replaces the prefab's own "Gun", so the instance is found as
    // "LeftGun".
    Node* gun = r.scene->Find("LeftGun");
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->position().x, 5);
    Probe* m = gun->FindChild("Muzzle")->GetComponent<Probe>();
    // The override does not mention the label, so the prefab's value must remain beside the new
    // speed.
    EXPECT_EQ(m->label, "muzzle");
    EXPECT_EQ(m->speed, 9);
    // "Target" is a node of the scene and not of the prefab, so paths in an override are looked up
    // in the scene around the instance.
    EXPECT_EQ(m->target.Get(), r.scene->Find("Target"));
    // The speed was not set when the prefab was built, so 1.5 is Probe's own default. Finding 9
    // here would mean that the override had been written into the shared template and would reach
    // later instances.
    EXPECT_EQ(AssetDatabase::LoadPrefab("prefabs/test_gun.json")->FindChild("Muzzle")->GetComponent<Probe>()->speed, 1.5f)
        << "the template is unchanged";
}

}  // namespace
}  // namespace hm
