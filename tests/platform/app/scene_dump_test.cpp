// Scene dumps: a dump is a scene file of the scene as it is, so it loads back as that scene.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/app/scene_dump.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/assets/instantiate.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/core/log.hpp"
#include "support/dumped_nodes.hpp"
#include "support/probe_components.hpp"

namespace hm {
namespace {

using test::Probe;
using test::RecordHolder;

// Loads `text`, dumps it, loads the dump and dumps that: both dumps must be the same text.
void ExpectDumpLoadsBackAsTheSameScene(const std::string& text, const std::string& name) {
    // The dump is not compared with `text` itself, because a dump also holds run-time values such
    // as worldPosition and may spell a field differently, as a layer's number for its name.
    // Comparing the first dump with the second avoids both differences.
    SceneLoadResult first = LoadSceneText(text, name);
    ASSERT_TRUE(first.scene) << first.error;
    // The indent of 1 spreads the JSON over many lines, so a failed comparison shows the lines
    // that differ instead of one huge string.
    const std::string dumped = DumpScene(*first.scene).dump(1);
    // The changed name tells in an error message which of the two loads was refused.
    SceneLoadResult second = LoadSceneText(dumped, name + " (dump)");
    ASSERT_TRUE(second.scene) << second.error;
    EXPECT_EQ(DumpScene(*second.scene).dump(1), dumped) << name;
}

// Every kind of node field, a prefab instance with overrides, and references to nodes,
// components and assets.
constexpr const char* kEveryKindOfNode = R"({"name": "Kinds", "nodes": [
  {"name": "Root", "tag": "Player", "layer": "Obstacle", "position": [1, 2, 3], "rotation": [10, 90, 0], "scale": [2, 1, 0.5],
   "components": [{"component": "Probe", "enabled": false, "label": "root", "target": "Root/Child", "peer": "Other",
                   "points": [[1, 2, 3]]}],
   "children": [{"name": "Child", "active": false, "rotation": [0, 0, 0.3826834, 0.9238795],
                 "components": [{"component": "RecordHolder", "mode": 3, "tint": "#ff800080", "mask": ["Obstacle"],
                                 "nodes": ["Root", "Other"], "route": [{"position": [1, 0, 0], "wait": 0.5}]}]}]},
  {"name": "Other", "components": [{"component": "Probe", "label": "other"}, {"component": "Animator", "controller": "@animators/player.json"}]},
  {"name": "Dummy", "prefab": "prefabs/level/target_dummy.json", "position": [4, 0, 2]}
]})";

// The scene mixes the forms a loader must accept: a rotation of three numbers on Root and of four
// on Child, and references such as Root's peer that point at a node further down the file.
TEST(SceneDump, ADumpLoadsBackAsTheSceneItShows) {
    LogCapture quiet;
    ExpectDumpLoadsBackAsTheSameScene(kEveryKindOfNode, "kinds.json");
}

TEST(SceneDump, EverySceneOfTheGameLoadsBackFromItsDump) {
    LogCapture quiet;
    const std::filesystem::path root = AssetDatabase::Root();
    std::vector<std::string> files;
    // The walk goes into subfolders too, so a scene added anywhere below scenes/ is checked
    // without a change here. Files named index.json are left out, and the paths are made relative
    // to the asset root before LoadSceneFile gets them.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "scenes"))
        if (entry.is_regular_file() && entry.path().filename() != "index.json")
            files.push_back(std::filesystem::relative(entry.path(), root).string());
    // Without this check an empty folder would let the loop below run zero times and the test pass
    // with nothing compared.
    ASSERT_GE(files.size(), 2u);
    for (const std::string& file : files) {
        SceneLoadResult r = LoadSceneFile(file);
        ASSERT_TRUE(r.scene) << r.error;
        const std::string dumped = DumpScene(*r.scene).dump(1);
        SceneLoadResult again = LoadSceneText(dumped, file);
        ASSERT_TRUE(again.scene) << again.error;
        EXPECT_EQ(DumpScene(*again.scene).dump(1), dumped) << file;
    }
}

// The expected values are spelled out here, because the round trip alone would not notice a field
// that is missing or wrong in both dumps alike.
TEST(SceneDump, NodesCarryTheirFieldsTheirRunTimeStateAndTheirChildren) {
    SceneLoadResult r = LoadSceneText(kEveryKindOfNode, "kinds.json");
    ASSERT_TRUE(r.scene) << r.error;
    const Json dump = DumpScene(*r.scene);
    const Json* child = test::DumpedNode(dump, "Root/Child");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ((*child)["active"], false);
    EXPECT_EQ((*child)["activeInHierarchy"], false);
    const Json* root = test::DumpedNode(dump, "Root");
    ASSERT_NE(root, nullptr);
    // The scene file says "Obstacle" while the dump holds the layer's number, so loading a dump
    // back needs the loader to take both forms.
    EXPECT_EQ((*root)["layer"], 10);
    EXPECT_EQ((*root)["tag"], "Player");
    EXPECT_EQ((*root)["position"], Json::array({1.0f, 2.0f, 3.0f})) << "local";
    // Child gives no position, so its offset from Root is zero, and Root's rotation and scale
    // cannot move it: the world position is exactly 1, 2, 3.
    EXPECT_EQ((*child)["worldPosition"], Json::array({1.0f, 2.0f, 3.0f})) << "at its parent's origin";
    const Json* probe = test::DumpedComponent(*root, "Probe");
    ASSERT_NE(probe, nullptr);
    // The scene names the node alone, "Other"; the dump adds the component type after '#', which
    // says which component of that node is meant.
    EXPECT_EQ((*probe)["peer"], "Other#Probe");
    // An asset is dumped as its reference and not as its contents.
    EXPECT_EQ((*test::DumpedComponent(*test::DumpedNode(dump, "Other"), "Animator"))["controller"], "@animators/player.json");
}

// The fields are given values that differ from one another and from a plain node, so one that
// CloneTree forgets shows up as a difference. B is there to prove that children are copied as
// well.
TEST(SceneDump, ACloneCopiesEveryNodeFieldOfTheList) {
    SceneLoadResult r = LoadSceneText(R"({"nodes": [{"name": "A", "tag": "T", "layer": 3, "active": false,
        "position": [1, 2, 3], "rotation": [0, 45, 0], "scale": [1, 2, 3], "children": [{"name": "B", "layer": 4}]}]})", "a.json");
    ASSERT_TRUE(r.scene) << r.error;
    // Find has to return A although it is inactive, since the result is dereferenced at once.
    const Node& original = *r.scene->Find("A");
    std::unique_ptr<Node> clone = CloneTree(original);
    // Comparing dumps covers each field that DumpNode writes, for the whole tree, without listing
    // the fields here.
    EXPECT_EQ(DumpNode(*clone), DumpNode(original));
}

}  // namespace
}  // namespace hm
