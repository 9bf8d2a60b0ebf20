// Rigid bodies: falling and coming to rest on a floor, kinematic and weightless bodies, a body
// added at run time (a dropped weapon), impulses, and bodies made of several child colliders.
#include <limits>

#include "physics_fixture.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/raycast_hit.hpp"
#include "platform/physics/rigidbody.hpp"

namespace hm::test {
namespace {

// The box is 1 high and centred at -0.5, so its top is at y = 0. A unit box at rest on it
// therefore has its centre at 0.5, the height many of these tests expect.
const char* kFloor = R"(
  {"name": "Floor", "layer": 16, "position": [0, -0.5, 0], "components": [
    {"component": "BoxCollider", "size": [40, 1, 40]}]})";

// Takes node objects separated by commas, without the surrounding list, and puts the floor in
// front of them.
std::string WithFloor(const std::string& nodes) { return std::string(R"({"nodes": [)") + kFloor + "," + nodes + "]}"; }

TEST_F(PhysicsTest, ABodyFallsOntoTheFloorAndComesToRest) {
    Load(WithFloor(R"({"name": "Crate", "position": [0, 3, 0], "components": [
        {"component": "BoxCollider"}, {"component": "Rigidbody", "mass": 5}]})"));
    Node& crate = Get("Crate");
    Steps(25);  // half a second: falling, not yet landed
    EXPECT_LT(crate.position().y, 2.0f);
    EXPECT_LT(Get("Crate").GetComponent<Rigidbody>()->velocity().y, -3.0f);
    // With the first 25 this makes 300 steps of 0.02 s, six seconds in all, time to land, settle
    // and fall asleep.
    Steps(275);
    EXPECT_NEAR(crate.position().y, 0.5f, 0.03f);
    EXPECT_NEAR(crate.position().x, 0, 0.01f);
    EXPECT_LT(crate.GetComponent<Rigidbody>()->velocity().magnitude(), 0.05f);
    EXPECT_TRUE(crate.GetComponent<Rigidbody>()->IsSleeping());
}

TEST_F(PhysicsTest, ASleepingBodyFallsWhenItsFloorGoes) {
    Load(WithFloor(R"({"name": "Crate", "position": [0, 0.5, 0], "components": [
        {"component": "BoxCollider"}, {"component": "Rigidbody"}]})"));
    auto* body = Get("Crate").GetComponent<Rigidbody>();
    Steps(200);
    // Has to hold before the floor goes, or the test would not show that losing its support wakes
    // a sleeping body.
    ASSERT_TRUE(body->IsSleeping());
    Get("Floor").SetActive(false);
    Steps(25);
    EXPECT_FALSE(body->IsSleeping());
    EXPECT_LT(Get("Crate").position().y, -0.5f);
}

TEST_F(PhysicsTest, KinematicAndWeightlessBodiesStayWhereTheyAre) {
    Load(WithFloor(R"(
      {"name": "Kinematic", "position": [0, 3, 0], "components": [
        {"component": "BoxCollider"}, {"component": "Rigidbody", "isKinematic": true}]},
      {"name": "Weightless", "position": [3, 3, 0], "components": [
        {"component": "BoxCollider"}, {"component": "Rigidbody", "useGravity": false}]})"));
    Steps(50);
    EXPECT_NEAR(Get("Kinematic").position().y, 3, 1e-4f);
    EXPECT_NEAR(Get("Weightless").position().y, 3, 1e-4f);
    // Both bodies have hung still for a second. Changing the settings at run time has to set them
    // moving, so that each lands at 0.5.
    Get("Weightless").GetComponent<Rigidbody>()->SetUseGravity(true);
    Get("Kinematic").GetComponent<Rigidbody>()->SetKinematic(false);
    Steps(100);
    EXPECT_NEAR(Get("Kinematic").position().y, 0.5f, 0.03f);
    EXPECT_NEAR(Get("Weightless").position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, AWeaponDroppedFromTheHandFallsWithABodyAddedAtRunTime) {
    // The hand is turned 90 degrees about y, so the gun's local offset of 0.3 along z points along
    // world x. The gun stands at x = 1 + 0.3 = 1.3.
    Load(WithFloor(R"({"name": "Hand", "position": [1, 2, 0], "rotation": [0, 90, 0], "children": [
        {"name": "Gun", "layer": 0, "position": [0, 0, 0.3], "components": [
          {"component": "BoxCollider", "size": [0.2, 0.2, 0.6]}]}]})"));
    Steps(5);
    Node& gun = Get("Hand/Gun");
    EXPECT_NEAR(gun.position().y, 2, 1e-4f) << "a collider alone does not fall";
    // Keeps the world pose, so the gun starts to fall from where the hand held it.
    gun.SetParent(nullptr, true);
    auto* body = gun.AddComponent<Rigidbody>();
    body->SetMass(10);
    Steps(150);
    // The gun is 0.2 high, so at rest its centre is at 0.1 and its top at 0.2, where the ray below
    // meets it.
    EXPECT_NEAR(gun.position().y, 0.1f, 0.03f);
    EXPECT_NEAR(gun.position().x, 1.3f, 0.05f);
    RaycastHit hit;
    // The mask leaves out layer 16, the floor's, so a hit has to come from the gun.
    ASSERT_TRUE(Physics::Raycast(*scene, {1.3f, 5, 0}, Vector3::down(), 10, ~Layers::Bit(16), hit));
    EXPECT_EQ(hit.node(), &gun);
    EXPECT_NEAR(hit.point.y, 0.2f, 0.03f);
}

TEST_F(PhysicsTest, ImpulsesChangeVelocityByImpulseOverMass) {
    // Gravity and angular drag are off, so that the impulses account for the motion.
    Load(R"({"nodes": [{"name": "Puck", "components": [
        {"component": "SphereCollider", "radius": 0.5},
        {"component": "Rigidbody", "mass": 2, "useGravity": false, "angularDrag": 0}]}]})");
    Node& puck = Get("Puck");
    auto* body = puck.GetComponent<Rigidbody>();
    Steps(1);
    body->AddImpulse({4, 0, 0});
    body->AddAngularImpulse({0, 1, 0});
    Steps(1);
    // An impulse of 4 on a mass of 2 gives a speed of 2.
    EXPECT_NEAR(body->velocity().x, 2, 1e-3f);
    EXPECT_GT(body->angularVelocity().y, 0.5f);
    Steps(50);
    // 51 steps have run since the impulse, one before the velocity check and 50 after it: 2 * 51 *
    // 0.02 = 2.04.
    EXPECT_NEAR(puck.position().x, 2 * 51 * 0.02f, 0.05f);
    EXPECT_GT(std::fabs(puck.rotation().eulerAngles().y), 1) << "it turns about y";
}

TEST_F(PhysicsTest, AnImpulseOnAKinematicBodyIsDropped) {
    Load(R"({"nodes": [{"name": "Puck", "components": [
        {"component": "SphereCollider"}, {"component": "Rigidbody", "isKinematic": true}]}]})");
    auto* body = Get("Puck").GetComponent<Rigidbody>();
    Steps(1);
    body->AddImpulse({4, 0, 0});
    Steps(1);
    // The body is made movable after the impulse. Had the impulse been stored, it would show now
    // as a drift along x. Gravity goes off too, as there is no floor in this scene.
    body->SetKinematic(false);
    body->SetUseGravity(false);
    Steps(10);
    EXPECT_NEAR(Get("Puck").position().x, 0, 1e-4f);
}

TEST_F(PhysicsTest, ABodyCarriesItsChildCollidersAndTriggers) {
    // The cart has a body but no collider of its own, so it can rest on the floor only through its
    // children's boxes. Their centres are level with the cart's origin, which therefore stops at
    // 0.5.
    Load(WithFloor(R"({"name": "Cart", "position": [0, 2, 0], "components": [{"component": "Rigidbody"}],
        "children": [
          {"name": "Left", "position": [-1, 0, 0], "components": [{"component": "BoxCollider"}]},
          {"name": "Right", "position": [1, 0, 0], "components": [{"component": "BoxCollider"}]},
          {"name": "Sensor", "layer": 13, "position": [0, 1, 0], "components": [
            {"component": "SphereCollider", "isTrigger": true, "radius": 0.25}]}]})"));
    Steps(150);
    EXPECT_NEAR(Get("Cart").position().y, 0.5f, 0.03f);
    EXPECT_NEAR(Get("Cart/Left").position().x, -1, 0.03f);
    EXPECT_NEAR(Get("Cart/Left").position().y, 0.5f, 0.03f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(*scene, {0, 5, 0}, Vector3::down(), 10, Layers::Bit(13), hit));
    EXPECT_EQ(hit.node()->name(), "Sensor");
    // The sensor sits 1 above the cart, at 1.5, and its radius of 0.25 puts its top at 1.75. The
    // ray is limited to layer 13 and does find a trigger.
    EXPECT_NEAR(hit.point.y, 1.75f, 0.03f) << "the trigger came down with its body";
}

TEST_F(PhysicsTest, RemovingTheBodyLeavesItsColliderWhereItStands) {
    Load(WithFloor(R"({"name": "Crate", "position": [0, 3, 0], "components": [
        {"component": "BoxCollider"}, {"component": "Rigidbody"}]})"));
    Steps(20);
    const float y = Get("Crate").position().y;
    // Makes sure that the crate was in mid-fall when its body is taken away.
    ASSERT_LT(y, 2.9f);
    // Just the body is destroyed. The collider stays on the node, now with nothing to move it.
    scene->Destroy(Get("Crate").GetComponent<Rigidbody>());
    Steps(20);
    EXPECT_NEAR(Get("Crate").position().y, y, 1e-4f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(*scene, {0, 10, 0}, Vector3::down(), 20, Layers::kAll, hit));
    // The top of the unit box is half a unit above its centre, so the ray meets the collider at
    // the height where the fall stopped.
    EXPECT_NEAR(hit.point.y, y + 0.5f, 1e-3f);
}

}  // namespace
}  // namespace hm::test

namespace hm::test {
namespace {

// Covers a node with a body and a node with a collider alone, each given a position that is not
// finite. The ball is left untouched, to show that the simulation still works for others.
TEST_F(PhysicsTest, ANodeSentToNowhereLeavesItsColliderWhereItLastStood) {
    Load(WithFloor(R"(
      {"name": "Crate", "position": [0, 3, 0], "components": [
        {"component": "BoxCollider"}, {"component": "Rigidbody"}]},
      {"name": "Post", "position": [5, 1, 0], "components": [{"component": "BoxCollider"}]},
      {"name": "Ball", "position": [-5, 3, 0], "components": [
        {"component": "SphereCollider"}, {"component": "Rigidbody"}]})"));
    Steps(10);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Get("Crate").SetPosition({nan, 0, 0});
    Get("Post").SetPosition({std::numeric_limits<float>::infinity(), 0, 0});
    Steps(100);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(*scene, {5, 5, 0}, Vector3::down(), 10, Layers::kAll, hit));
    EXPECT_EQ(hit.node()->name(), "Post");
    // The post's centre was at y = 1, so its top is still at 1.5 and x = 5, where it stood before
    // the move.
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
    EXPECT_NEAR(Get("Ball").position().y, 0.5f, 0.03f) << "the rest of the world goes on";
    // The sphere is wide enough to take in the floor, the post and the ball, but none of them is
    // on layer 20, so the query has to come back with false.
    EXPECT_FALSE(Physics::CheckSphere(*scene, {0, 1, 0}, 100, Layers::Bit(20)));
}

}  // namespace
}  // namespace hm::test
