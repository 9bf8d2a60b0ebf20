// Finding the weapons inside the character and dropping them loose on surrender.
#include <gtest/gtest.h>

#include <memory>

#include "platform/app/engine.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "player/player_weapon.hpp"

namespace hm {
namespace {

// Builds its small scene in code. The members exist before the constructor body runs, so the
// engine is there when the scene is activated.
class PlayerWeaponTest : public ::testing::Test {
protected:
    PlayerWeaponTest() {
        scene_ = SceneManager::Activate(std::make_unique<Scene>("Weapons"));
        Node* floor = scene_->CreateNode("Floor");
        // The box is 1 high and centred at -0.5, which puts the top of the floor at y = 0.
        floor->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({20, 1, 20});

        player_ = scene_->CreateNode("Rio");
        player_->SetPosition({1, 0, 2});
        // The player is turned and away from the origin, so a dropped weapon that merely kept its
        // local values would end up visibly elsewhere.
        player_->SetRotation(Quaternion::Euler(0, 90, 0));
        Node* hand = scene_->CreateNode("RightHand", scene_->CreateNode("RightArm", player_));
        hand->SetLocalPosition({0.2f, 1.2f, 0.3f});
        rifle_ = scene_->CreateNode("Rifle", hand);
        rifle_->SetLocalPosition({0, 0, 0.4f});
        BoxCollider* collider = rifle_->AddComponent<BoxCollider>();
        collider->SetSize({0.1f, 0.1f, 0.8f});
        collider->SetEnabled(false);  // carried, it must not push the player around
        // Directly below the player and without a collider, in contrast to the rifle, which hangs
        // two nodes deeper.
        knife_ = scene_->CreateNode("Knife", player_);

        // No node is called Pistol, which leaves a gap in the middle of the list.
        weapon_.WeaponsName = {"Rifle", "Pistol", "Knife"};
    }

    // Adding 0.5 rounds to the nearest frame before the cast cuts off the fraction: 2 seconds give
    // 120 frames and half a second gives 30.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) engine_.Frame(1.0f / 60);
    }

    Engine engine_;
    Scene* scene_ = nullptr;
    Node* player_ = nullptr;
    Node* rifle_ = nullptr;
    Node* knife_ = nullptr;
    PlayerWeapon weapon_;
};

// Entry i of weapons belongs to entry i of WeaponsName, so a name that is not found must keep its
// place.
TEST_F(PlayerWeaponTest, InitFindsEachNamedNodeAnywhereBelowThePlayerInNameOrder) {
    weapon_.Init(player_);
    ASSERT_EQ(weapon_.weapons.size(), 3u);
    EXPECT_EQ(weapon_.weapons[0].Get(), rifle_);
    EXPECT_FALSE(weapon_.weapons[1]) << "a name without a node leaves its entry empty";
    EXPECT_EQ(weapon_.weapons[2].Get(), knife_);

    // A second Init replaces the list; appending would leave four entries here.
    weapon_.WeaponsName = {"Knife"};
    weapon_.Init(player_);
    ASSERT_EQ(weapon_.weapons.size(), 1u) << "found again at each level start";
    EXPECT_EQ(weapon_.weapons[0].Get(), knife_);
}

TEST_F(PlayerWeaponTest, ADroppedWeaponLeavesTheHandInPlaceWithItsColliderOnAndABodyOfMassTen) {
    weapon_.Init(player_);
    // The pose is taken in world space before the drop, because the rifle loses its parent and its
    // local values change meaning.
    const Vector3 where = rifle_->position();
    const Quaternion how = rifle_->rotation();
    weapon_.DropWeapons();
    EXPECT_EQ(rifle_->parent(), nullptr);
    EXPECT_LT(Vector3::Distance(rifle_->position(), where), 1e-4f);
    EXPECT_LT(Quaternion::Angle(rifle_->rotation(), how), 1e-2f);
    EXPECT_TRUE(rifle_->GetComponent<BoxCollider>()->enabled());
    Rigidbody* body = rifle_->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->mass(), PlayerWeapon::kDroppedMass);
    EXPECT_NE(knife_->GetComponent<Rigidbody>(), nullptr) << "a weapon without a collider still drops";
}

TEST_F(PlayerWeaponTest, TheWeaponFallsToTheGroundAndASecondDropKeepsItsOneBody) {
    weapon_.Init(player_);
    weapon_.DropWeapons();
    Run(2);
    EXPECT_LT(rifle_->position().y, 0.3f) << "it lies on the floor";
    // The rifle is 0.1 thick, so its centre rests near 0.05. The lower bound catches a weapon that
    // fell through the floor.
    EXPECT_GT(rifle_->position().y, -0.1f);
    const Vector3 lying = rifle_->position();
    // The second drop meets a rifle that already has a body and no parent; it must neither add
    // another body nor move it noticeably.
    weapon_.DropWeapons();
    EXPECT_EQ(rifle_->GetComponents<Rigidbody>().size(), 1u);
    EXPECT_EQ(rifle_->parent(), nullptr);
    Run(0.5f);
    EXPECT_LT(Vector3::Distance(rifle_->position(), lying), 0.05f);
}

TEST_F(PlayerWeaponTest, DroppingWithoutInitOrAfterAWeaponWentDoesNothingToTheRest) {
    weapon_.DropWeapons();  // nothing found yet
    EXPECT_EQ(rifle_->parent()->name(), "RightHand");
    weapon_.Init(player_);
    scene_->Destroy(rifle_);
    // No frame runs between the destruction and the drop, so the flush is called by hand. The
    // rifle's entry must then be skipped and the knife still dropped.
    scene_->FlushDestroyed();
    weapon_.DropWeapons();
    EXPECT_EQ(knife_->parent(), nullptr);
    // Null is accepted; the test passes by getting past this call.
    weapon_.DisableColliderIfExists(nullptr);
}

}  // namespace
}  // namespace hm
