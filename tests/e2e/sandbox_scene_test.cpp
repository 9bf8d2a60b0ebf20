// The sandbox level as a designer laid it out: every character, two positions of which the
// last is empty, walls and mirrors on their layers, and guards with head and body zones,
// ragdolls, view cones and their routes.
// Read from its file without starting it, so no profile is involved.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "enemy/enemy_controller.hpp"
#include "enemy/enemy_effects.hpp"
#include "platform/anim/animator.hpp"
#include "enemy/field_of_view.hpp"
#include "enemy/people_controller.hpp"
#include "level/game_manager.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/screen.hpp"
#include "platform/render/camera.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "player/player_controller.hpp"
#include "player/player_positions.hpp"

namespace hm {
namespace {

class SandboxScene : public ::testing::Test {
protected:
    void SetUp() override {
        // The sandbox is a test fixture, not a level of the build list: it has no build index.
        const std::string file = "scenes/sandbox.json";
        std::ifstream in(AssetDatabase::FullPath(file));
        std::stringstream text;
        text << in.rdbuf();
        SceneLoadResult result = LoadSceneText(text.str(), file, -1);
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

TEST_F(SandboxScene, TheFirstPositionHoldsTheGuardsAndTheLastIsEmptyWithoutAPathOn) {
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
        const EnemyController* guard = zone->GetComponentInParent<EnemyController>();
        ASSERT_NE(guard, nullptr) << zone->Path();
        const Node* body = guard->node().RecursiveFindChild("BodyZone");
        ASSERT_NE(body, nullptr) << "each guard has a body zone too";
        EXPECT_EQ(body->tag(), "enemy_body");
        EXPECT_EQ(body->layer(), Layers::NameToLayer("EnemyBody"));
    }
    EXPECT_EQ(heads, first->EnemyCount) << "hitting every guard clears the first position";
    EXPECT_EQ(scene_->FindWithTag("enemy_body").size(), static_cast<std::size_t>(heads));
}

// Two guards, one patrolling and one standing, each ready to see, catch, fall and bleed.
TEST_F(SandboxScene, TheGuardsAreReadyToPatrolSeeAndFall) {
    std::vector<EnemyController*> guards = scene_->FindObjectsOfType<EnemyController>(true);
    ASSERT_EQ(guards.size(), 2u);
    int patrolling = 0;
    for (const EnemyController* guard : guards) {
        const std::string name = guard->node().name();
        patrolling += guard->canMove;
        EXPECT_TRUE(guard->movement && guard->animation && guard->health && guard->fieldOfView && guard->enemyEffects &&
                    guard->uiManager)
            << name;
        EXPECT_TRUE(guard->enemyEffects->bloodEffect.bloodTemplate) << name;
        ASSERT_TRUE(guard->headBone && guard->deadForceBone) << name;
        EXPECT_NE(guard->deadForceBone->GetComponent<Rigidbody>(), nullptr) << name << ": the killing impulse lands";
        EXPECT_NE(guard->node().GetComponent<Animator>(), nullptr) << name;
        for (const char* child : {"Positions", "TrackingPositions"})
            EXPECT_NE(guard->node().FindChild(child), nullptr) << name << " " << child;
        EXPECT_EQ(guard->positions.size(), guard->positionsOrder.size()) << name;
        EXPECT_FALSE(guard->trackingPositions.empty()) << name;
        ASSERT_TRUE(guard->fieldOfViewVisualisation) << name;
        const FieldOfView* eye = guard->fieldOfViewVisualisation->GetComponentInChildren<FieldOfView>(true);
        ASSERT_NE(eye, nullptr) << name;
        EXPECT_EQ(eye->viewAngle, 90) << name;
        EXPECT_TRUE(eye->targetMask & Layers::Bit(Layers::NameToLayer("Player"))) << name;
        EXPECT_TRUE(eye->obstacleMask & Layers::Bit(Layers::NameToLayer("Obstacle"))) << name;
        const MeshRenderer* cone = eye->node().GetComponent<MeshRenderer>();
        ASSERT_TRUE(cone && cone->material()) << name;
        EXPECT_TRUE(cone->material()->transparent) << name << ": the cone is see-through";
        int bones = 0;
        for (const Rigidbody* bone : guard->node().GetComponentsInChildren<Rigidbody>(true))
            bones += bone->node().layer() == Layers::NameToLayer("Ragdoll");
        EXPECT_GE(bones, 5) << name;
    }
    EXPECT_EQ(patrolling, 1) << "one patrols, one stands";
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

// On a portrait phone the opening view shows what the player plays with: the mirror's face,
// both walls, the guards and their patrol, the bystander, and some sky above the back wall.
TEST_F(SandboxScene, ThePortraitViewShowsTheMirrorTheWallsTheGuardsTheBystanderAndSky) {
    Screen::SetSize(540, 960);
    Node* eye = scene_->Find("Main Camera");
    ASSERT_NE(eye, nullptr);
    const Camera* camera = eye->GetComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    struct Sight {
        const char* path;
        Vector3 offset;  // from the node's position
    };
    const Sight sights[] = {
        {"World/Mirror", {-0.15f, 0, 0}},        // the middle of its face towards the play area
        {"World/Mirror", {-0.15f, 1.4f, -4.5f}},  // its near top corner
        {"World/LeftWall", {0.25f, 1.4f, 0}},
        {"World/BackWall", {0, 1.4f, 0}},
        {"Guards/StandingGuard/Hips/Spine/Chest/Head", {}},
        {"Guards/PatrolGuard/Hips/Spine/Chest/Head", {}},
        {"Guards/PatrolGuard/Positions/P0", {}},  // the far ends of the patrol
        {"Guards/PatrolGuard/Positions/P2", {}},
        {"Bystander/Head", {}},
        {"Bystander", {}},
    };
    for (const Sight& sight : sights) {
        const Node* node = scene_->Find(sight.path);
        ASSERT_NE(node, nullptr) << sight.path;
        const Vector3 screen = camera->WorldToScreenPoint(node->position() + sight.offset);
        EXPECT_GT(screen.z, 0) << sight.path;
        EXPECT_GT(screen.x, 10) << sight.path;
        EXPECT_LT(screen.x, 530) << sight.path;
        EXPECT_GT(screen.y, 10) << sight.path;
        EXPECT_LT(screen.y, 950) << sight.path;
    }
    // The top of the screen looks over the back wall and past the far end of the ground: sky.
    const Ray top = camera->ScreenPointToRay(Vector2{270, 955});
    const Node* backWall = scene_->Find("World/BackWall");
    const BoxCollider* wall = backWall->GetComponent<BoxCollider>();
    const Node* ground = scene_->Find("World/Ground");
    const BoxCollider* floor = ground->GetComponent<BoxCollider>();
    ASSERT_TRUE(wall && floor && top.direction.z > 0);
    auto heightAt = [&](float z) { return top.GetPoint((z - top.origin.z) / top.direction.z).y; };
    EXPECT_GT(heightAt(backWall->position().z - wall->size().z / 2), backWall->position().y + wall->size().y / 2);
    EXPECT_GT(heightAt(ground->position().z + floor->size().z / 2), 0);
}


// The run from the first position to the last, whether it starts in cover or at the aim
// point, never passes through the crate the character hid behind (a character's half width
// of room kept all round).
TEST_F(SandboxScene, TheRunToTheLastPositionGoesAroundTheCrate) {
    PlayerController* player = scene_->FindObjectOfType<PlayerController>(true);
    ASSERT_NE(player, nullptr);
    PlayerPositions* first = player->positions[0].Get();
    ASSERT_NE(first, nullptr);
    const Node* crate = scene_->Find("World/Crate");
    ASSERT_NE(crate, nullptr);
    const BoxCollider* box = crate->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    const float room = 0.25f;
    const float halfX = box->size().x / 2 + room;
    const float halfZ = box->size().z / 2 + room;

    std::vector<Vector3> path;
    std::function<void(const Node*)> collect = [&](const Node* node) {
        path.push_back(node->position());
        for (const Node* child : node->children()) collect(child);
    };
    const Node* waypoints = first->node().FindChild("Waypoints");
    ASSERT_NE(waypoints, nullptr);
    collect(waypoints);
    ASSERT_GE(path.size(), 2u);

    for (const char* start : {"CoverPoint", "AimPoint"}) {
        const Node* from = first->node().FindChild(start);
        ASSERT_NE(from, nullptr) << start;
        Vector3 previous = from->position();
        for (const Vector3& next : path) {
            for (int step = 0; step <= 100; ++step) {
                const Vector3 point = previous + (next - previous) * (step / 100.0f);
                const bool inside = std::abs(point.x - crate->position().x) < halfX &&
                                    std::abs(point.z - crate->position().z) < halfZ;
                EXPECT_FALSE(inside) << "from " << start << ": (" << point.x << ", " << point.z << ")";
            }
            previous = next;
        }
    }
}

}  // namespace
}  // namespace hm
