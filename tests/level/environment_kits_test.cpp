// The port's and the forest's kits: every prefab loads, what stands in the way of bullets and
// sight is on the obstacle layer, mirror walls are on the reflective layer (the whole wall,
// so a bullet bounces off its frame too), floors are ground, and each environment brings the
// one sun, the one camera and the ground a level builds on. The level templates built from the
// kits pass the level checker.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "level_tools/level_validator.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/core/layers.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"

namespace hm {
namespace {

class EnvironmentKits : public ::testing::TestWithParam<const char*> {
protected:
    void TearDown() override { AssetDatabase::Clear(); }

    // The prefab files of the kit, as asset paths ("prefabs/port/crate.json").
    std::vector<std::string> KitPrefabs() const {
        std::vector<std::string> files;
        const std::string folder = std::string("prefabs/") + GetParam();
        for (const auto& entry : std::filesystem::directory_iterator(AssetDatabase::FullPath(folder)))
            if (entry.path().extension() == ".json") files.push_back(folder + "/" + entry.path().filename().string());
        return files;
    }
};

// Every collider of the tree with the layer of its node.
void CollectColliders(const Node& node, std::vector<std::pair<const Node*, int>>& out) {
    if (node.GetComponent<Collider>()) out.emplace_back(&node, node.layer());
    for (const Node* child : node.children()) CollectColliders(*child, out);
}

TEST_P(EnvironmentKits, PropsStandOnTheLayersThatStopBulletsAndSight) {
    const int obstacle = Layers::NameToLayer("Obstacle");
    const int reflective = Layers::NameToLayer("Reflective");
    const int ground = Layers::NameToLayer("Ground");
    const std::vector<std::string> prefabs = KitPrefabs();
    ASSERT_GE(prefabs.size(), 8u);
    for (const std::string& file : prefabs) {
        const Node* root = AssetDatabase::LoadPrefab(file);
        ASSERT_NE(root, nullptr) << file;
        std::vector<std::pair<const Node*, int>> colliders;
        CollectColliders(*root, colliders);
        const bool mirror = file.find("mirror_wall") != std::string::npos;
        const bool floor = file.find("pier") != std::string::npos || file.find("environment") != std::string::npos;
        const bool decoration = file.find("bush") != std::string::npos;
        if (decoration) EXPECT_TRUE(colliders.empty()) << file << ": decoration stops nothing";
        else EXPECT_FALSE(colliders.empty()) << file;
        for (const auto& [node, layer] : colliders) {
            const int wanted = mirror ? reflective : floor ? ground : obstacle;
            EXPECT_EQ(layer, wanted) << file << ": " << node->Path();
        }
    }
}

TEST_P(EnvironmentKits, TheEnvironmentBringsOneSunOneCameraAndTheGround) {
    const Node* environment = AssetDatabase::LoadPrefab(std::string("prefabs/") + GetParam() + "/environment.json");
    ASSERT_NE(environment, nullptr);
    EXPECT_EQ(environment->GetComponentsInChildren<Light>(true).size(), 1u);
    const std::vector<Camera*> cameras = environment->GetComponentsInChildren<Camera>(true);
    ASSERT_EQ(cameras.size(), 1u);
    EXPECT_TRUE(cameras[0]->node().CompareTag("MainCamera"));
    const Node* ground = environment->FindChild("Ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->layer(), Layers::NameToLayer("Ground"));
    EXPECT_NE(ground->GetComponent<Collider>(), nullptr);
}

TEST_P(EnvironmentKits, ItsLevelTemplatePassesTheChecker) {
    const std::string file = std::string("scenes/templates/") + GetParam() + "_level.json";
    SceneLoadResult loaded = LoadSceneFile(file);
    ASSERT_TRUE(loaded.scene) << loaded.error;
    for (const LevelProblem& p : ValidateLevel(*loaded.scene)) ADD_FAILURE() << p.Line(file);
}

INSTANTIATE_TEST_SUITE_P(Kits, EnvironmentKits, ::testing::Values("port", "forest"),
                         [](const ::testing::TestParamInfo<const char*>& kit) { return std::string(kit.param); });

}  // namespace
}  // namespace hm
