// The sandbox level as a designer laid it out: every character, two positions of which the
// last is empty, walls and mirrors on their layers, and dummies with head and body zones.
// Read from its file without starting it, so no profile is involved.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "enemy/people_controller.hpp"
#include "level/game_manager.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/layers.hpp"
#include "platform/physics/collider.hpp"
#include "player/player_controller.hpp"
#include "player/player_positions.hpp"

namespace hm {
namespace {

class SandboxScene : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SceneManager::LoadIndex());
        std::optional<std::string> file = SceneManager::ScenePath(1);
        ASSERT_TRUE(file) << "the sandbox has build index 1";
        EXPECT_EQ(*file, "scenes/sandbox.json");
        std::ifstream in(AssetDatabase::FullPath(*file));
        std::stringstream text;
        text << in.rdbuf();
        SceneLoadResult result = LoadSceneText(text.str(), *file, 1);
        ASSERT_TRUE(result.scene) << result.error;
        scene_ = std::move(result.scene);
    }

    std::unique_ptr<Scene> scene_;
};

TEST_F(SandboxScene, HoldsEveryCharacterOnTheSamePositions) {
    std::vector<PlayerController*> players = scene_->FindObjectsOfType<PlayerController>(true);
    std::vector<std::string> names;
    for (PlayerController* player : players) {
        names.push_back(player->node().name());
        EXPECT_FALSE(player->imISelected) << "the profile picks the character";
        ASSERT_EQ(player->positions.size(), 2u);
        EXPECT_TRUE(player->positions[0] && player->positions[1]);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Rio", "Eva", "Caden", "James", "Draconia", "Bowi", "Thomas"}));
}

TEST_F(SandboxScene, TheFirstPositionHoldsTheDummiesAndTheLastIsEmptyWithoutAPathOn) {
    PlayerController* player = scene_->FindObjectOfType<PlayerController>(true);
    ASSERT_NE(player, nullptr);
    PlayerPositions* first = player->positions[0].Get();
    PlayerPositions* last = player->positions[1].Get();
    ASSERT_TRUE(first && last);
    for (PlayerPositions* position : {first, last}) {
        EXPECT_NE(position->node().FindChild("CoverPoint"), nullptr);
        EXPECT_NE(position->node().FindChild("AimPoint"), nullptr);
    }
    EXPECT_NE(first->node().FindChild("Waypoints"), nullptr);
    EXPECT_EQ(last->node().FindChild("Waypoints"), nullptr);
    EXPECT_EQ(last->EnemyCount, 0);

    int heads = 0;
    for (Node* zone : scene_->FindWithTag("enemy_head")) {
        ++heads;
        EXPECT_EQ(zone->layer(), Layers::NameToLayer("EnemyHead"));
        ASSERT_NE(zone->GetComponent<Collider>(), nullptr);
        EXPECT_TRUE(zone->GetComponent<Collider>()->isTrigger());
        ASSERT_NE(zone->parent(), nullptr);
        EXPECT_NE(zone->parent()->RecursiveFindChild("Body"), nullptr) << "each dummy has a body zone too";
    }
    EXPECT_EQ(heads, first->EnemyCount) << "hitting every dummy clears the first position";
    EXPECT_EQ(scene_->FindWithTag("enemy_body").size(), static_cast<std::size_t>(heads));
}

TEST_F(SandboxScene, WallsAndMirrorsStandOnTheLayersThePreviewLooksFor) {
    int obstacles = 0;
    int mirrors = 0;
    for (Collider* collider : scene_->FindObjectsOfType<Collider>(true)) {
        if (collider->isTrigger()) continue;
        obstacles += collider->node().layer() == Layers::NameToLayer("Obstacle");
        mirrors += collider->node().layer() == Layers::NameToLayer("Reflective");
    }
    EXPECT_GE(obstacles, 3);
    EXPECT_GE(mirrors, 1);
    EXPECT_NE(scene_->FindObjectOfType<GameManager>(true), nullptr);
    EXPECT_NE(scene_->FindObjectOfType<PeopleController>(true), nullptr);
}

}  // namespace
}  // namespace hm
