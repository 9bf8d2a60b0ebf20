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

struct BadFile {
    const char* name;
    const char* text;
    const char* expected;  // the refusal line must contain this
};

class BadSceneFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadSceneFile, IsRefusedWithALineNamingFileNodeComponentAndField) {
    const BadFile& c = GetParam();
    SceneLoadResult r = LoadSceneText(c.text, "levels/bad.json");
    EXPECT_FALSE(r.scene);
    EXPECT_NE(r.error.find("levels/bad.json: "), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << "one line";
}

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
        BadFile{"UnknownNodeField", R"({"nodes": [{"name": "A", "colour": 3}]})", R"(node "A" field "colour": unknown node field)"},
        BadFile{"BadLayer", R"({"nodes": [{"name": "A", "layer": "NoSuchLayer"}]})", R"(node "A" field "layer")"},
        BadFile{"MissingPrefab", R"({"nodes": [{"name": "A", "prefab": "prefabs/none.json"}]})", R"(cannot load prefab "prefabs/none.json")"},
        BadFile{"UnknownActionMethod",
                R"({"nodes": [{"name": "A", "components": [{"component": "Probe"}]},
                   {"name": "Button", "components": [{"component": "ActionHolder", "onClick": {"entries": [
                     {"target": "A", "component": "Probe", "method": "Explode"}]}}]}]})",
                R"(no method "Explode" on component "Probe")"}),
    [](const ::testing::TestParamInfo<BadFile>& p) { return std::string(p.param.name); });

TEST(SceneLoader, ARefusedLoadKeepsTheRunningScene) {
    Engine engine;
    LogCapture log;
    SceneLoadResult good = LoadSceneText(R"({"name": "Good", "nodes": [{"name": "A", "components": [{"component": "Probe"}]}]})", "good.json");
    ASSERT_TRUE(good.scene) << good.error;
    Scene* running = SceneManager::Activate(std::move(good.scene));
    EXPECT_FALSE(SceneManager::LoadFileNow("scenes/does-not-exist.json").empty());
    EXPECT_EQ(SceneManager::GetActiveScene(), running);
    EXPECT_TRUE(log.Contains("scenes/does-not-exist.json: cannot read the file"));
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
    EXPECT_NEAR(child->position().x, 3.0f, 1e-5);  // parent turned 90 degrees and scaled by 2
    EXPECT_NEAR(child->position().z, 3.0f, 1e-5);
    EXPECT_EQ(r.scene->Find("Root")->tag(), "Player");
    EXPECT_EQ(r.scene->Find("Root")->layer(), 10);
    auto* holder = child->GetComponent<RecordHolder>();
    EXPECT_EQ(holder->mode, test::ProbeMode::Busy);
    EXPECT_NEAR(holder->tint.g, 128.0f / 255, 1e-6);
    EXPECT_EQ(holder->mask, (1u << 10) | (1u << 11));
    ASSERT_EQ(holder->nodes.size(), 2u);
    EXPECT_EQ(holder->nodes[1].Get(), child);
}

TEST(SceneLoader, APrefabInstanceTakesItsOverrides) {
    auto prefab = std::make_unique<Node>("Gun");
    prefab->AddComponent<Probe>()->label = "gun";
    auto muzzle = std::make_unique<Node>("Muzzle");
    muzzle->AddComponent<Probe>()->label = "muzzle";
    prefab->AddChild(std::move(muzzle));
    AssetDatabase::AddPrefab("prefabs/test_gun.json", std::move(prefab));

    SceneLoadResult r = LoadSceneText(R"({"nodes": [
      {"name": "Target"},
      {"prefab": "prefabs/test_gun.json", "name": "LeftGun", "position": [5, 0, 0],
       "overrides": [{"node": "Muzzle", "component": "Probe", "fields": {"speed": 9, "target": "Target"}}]}
    ]})", "prefab.json");
    ASSERT_TRUE(r.scene) << r.error;
    Node* gun = r.scene->Find("LeftGun");
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->position().x, 5);
    Probe* m = gun->FindChild("Muzzle")->GetComponent<Probe>();
    EXPECT_EQ(m->label, "muzzle");
    EXPECT_EQ(m->speed, 9);
    EXPECT_EQ(m->target.Get(), r.scene->Find("Target"));
    EXPECT_EQ(AssetDatabase::LoadPrefab("prefabs/test_gun.json")->FindChild("Muzzle")->GetComponent<Probe>()->speed, 1.5f)
        << "the template is unchanged";
}

}  // namespace
}  // namespace hm
