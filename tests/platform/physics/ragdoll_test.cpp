// Ragdolls: a small skeleton of bone bodies that follows its animated nodes while the animator
// runs, falls as one jointed body when the animator is switched off, and is thrown by an impulse
// on one bone.
#include "physics_fixture.hpp"

#include <fstream>
#include <sstream>

#include "platform/assets/json_fields.hpp"
#include "platform/anim/animator.hpp"
#include "platform/physics/character_joint.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/ragdoll.hpp"
#include "platform/physics/raycast_hit.hpp"
#include "platform/physics/rigidbody.hpp"

namespace hm::test {
namespace {

// Loads the skeleton before each test; a test that calls Load again works on its own small scene
// instead. The accessors look their node up by path on each call and keep no pointer. They
// dereference what GetComponent returns unchecked, so Enemy must carry both an Animator and a
// Ragdoll.
class Ragdolls : public PhysicsTest {
protected:
    void SetUp() override {
        // The override replaces the base SetUp, which clears the contact log shared by the physics
        // tests.
        PhysicsTest::SetUp();
        LoadFixture("ragdoll.json");
    }
    Animator& animator() { return *Get("Enemy").GetComponent<Animator>(); }
    Ragdoll& ragdoll() { return *Get("Enemy").GetComponent<Ragdoll>(); }
    std::vector<Rigidbody*> Bones() { return ragdoll().Bones(); }
    Node& Hips() { return Get("Enemy/Hips"); }
    Node& Spine() { return Get("Enemy/Hips/Spine"); }
    Node& Head() { return Get("Enemy/Hips/Spine/Head"); }
};

TEST_F(Ragdolls, WhileTheAnimatorRunsTheBonesFollowTheirNodes) {
    // One second of steps (50 x 0.02 s), in which a head that was free to fall would have left its
    // height of 1.9.
    Steps(50);
    // Stops the test on an empty list, over which the loop below would pass without checking a
    // bone.
    ASSERT_EQ(Bones().size(), 5u);
    for (Rigidbody* bone : Bones()) EXPECT_TRUE(bone->isKinematic()) << bone->node().name();
    EXPECT_FALSE(ragdoll().IsRagdollActive());
    EXPECT_NEAR(Head().position().y, 1.9f, 1e-4f) << "standing, not falling";

    // The character walks and bends: the head zone is found where the animated bones put it.
    Get("Enemy").SetPosition({3, 0, 0});
    // A quarter turn about z swings the head, 0.45 above the spine at y = 1.45, out along +x. With
    // the character at x = 3 it comes to (3.45, 1.45, 0), straight under the ray.
    Spine().SetLocalRotation(Quaternion::Euler(0, 0, -90));
    // The bones take up the new pose in a physics step, so the ray is cast after one.
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(*scene, {3.45f, 5, 0}, Vector3::down(), 10, Layers::Bit(13), hit));
    EXPECT_EQ(hit.node()->name(), "HeadZone");
    EXPECT_NEAR(hit.point.y, 1.45f + 0.13f, 1e-3f);
}

TEST_F(Ragdolls, SwitchingTheAnimatorOffLetsTheCharacterFallInOnePiece) {
    Steps(5);
    animator().SetEnabled(false);
    // Three seconds, so that the body has come down before its height is judged.
    Steps(150);
    EXPECT_TRUE(ragdoll().IsRagdollActive());
    for (Rigidbody* bone : Bones()) EXPECT_FALSE(bone->isKinematic()) << bone->node().name();
    EXPECT_LT(Head().position().y, 0.8f) << "the head came down";
    for (Rigidbody* bone : Bones()) EXPECT_GT(bone->node().position().y, 0.0f) << "above the floor";
    EXPECT_NEAR((Head().position() - Spine().position()).magnitude(), 0.45f, 0.1f) << "the neck holds";
    EXPECT_NEAR((Spine().position() - Hips().position()).magnitude(), 0.45f, 0.1f) << "the back holds";

    animator().SetEnabled(true);
    Steps(1);
    EXPECT_FALSE(ragdoll().IsRagdollActive());
    for (Rigidbody* bone : Bones()) EXPECT_TRUE(bone->isKinematic()) << bone->node().name();
    // Read after the switch back and not compared with 1.9: the check is that the head holds its
    // height for 0.4 s, not that it stands up again.
    const Vector3 head = Head().position();
    Steps(20);
    EXPECT_NEAR(Head().position().y, head.y, 1e-4f) << "following its nodes again";
}

TEST_F(Ragdolls, AnImpulseOnOneBoneThrowsTheWholeBody) {
    Steps(5);
    // The killing shot: the animator stops and the hit bone takes the impulse in the same frame.
    animator().SetEnabled(false);
    // No step runs between the switch and this impulse, so it has to act on a bone that was still
    // kinematic in the last step.
    Hips().GetComponent<Rigidbody>()->AddImpulse({0, 0, 40});
    Steps(30);
    EXPECT_GT(Hips().position().z, 1.0f);
    EXPECT_GT(Head().position().z, 0.6f) << "the joints dragged the head along";
    EXPECT_NEAR((Head().position() - Spine().position()).magnitude(), 0.45f, 0.1f);
}

TEST_F(Ragdolls, UnnamedItFollowsTheAnimatorBesideIt) {
    // Takes the place of the fixture's scene. The Ragdoll names no animator here, so it has to
    // find the one on its own node.
    Load(R"({"nodes": [
      {"name": "Dummy", "components": [{"component": "Animator"}, {"component": "Ragdoll"}], "children": [
        {"name": "Body", "position": [0, 2, 0], "components": [
          {"component": "BoxCollider"}, {"component": "Rigidbody"}]}]}]})");
    Steps(20);
    EXPECT_NEAR(Get("Dummy/Body").position().y, 2, 1e-4f);
    Get("Dummy").GetComponent<Animator>()->SetEnabled(false);
    Steps(20);
    EXPECT_TRUE(Get("Dummy").GetComponent<Ragdoll>()->IsRagdollActive());
    EXPECT_LT(Get("Dummy/Body").position().y, 1.9f);
}

TEST_F(Ragdolls, WithoutAnAnimatorTheRagdollIsSwitchedByHand) {
    Load(R"({"nodes": [
      {"name": "Dummy", "components": [{"component": "Ragdoll"}], "children": [
        {"name": "Body", "position": [0, 2, 0], "components": [
          {"component": "BoxCollider"}, {"component": "Rigidbody"}]}]}]})");
    Steps(20);
    EXPECT_NEAR(Get("Dummy/Body").position().y, 2, 1e-4f);
    // With no animator to watch, the body hangs at y = 2 until this call lets it go.
    Get("Dummy").GetComponent<Ragdoll>()->SetRagdollActive(true);
    Steps(20);
    EXPECT_LT(Get("Dummy/Body").position().y, 1.9f);
}

}  // namespace
}  // namespace hm::test

namespace hm::test {
namespace {

TEST_F(PhysicsTest, ACharacterJointHoldsABoneToItsBodyUntilItIsSwitchedOff) {
    // The arm's anchor, 0.5 above its centre at y = 2.5, falls exactly on the shoulder at y = 3,
    // so the joint starts unstrained. The shoulder is kinematic and cannot be pulled down by the
    // arm.
    Load(R"({"nodes": [
      {"name": "Floor", "position": [0, -0.5, 0], "components": [{"component": "BoxCollider", "size": [20, 1, 20]}]},
      {"name": "Shoulder", "position": [0, 3, 0], "components": [
        {"component": "SphereCollider", "radius": 0.1}, {"component": "Rigidbody", "isKinematic": true}]},
      {"name": "Arm", "position": [0, 2.5, 0], "components": [
        {"component": "CapsuleCollider", "radius": 0.08, "height": 0.8},
        {"component": "Rigidbody", "mass": 2},
        {"component": "CharacterJoint", "connectedBody": "Shoulder", "anchor": [0, 0.5, 0], "axis": [0, -1, 0]}]}
    ]})");
    Node& arm = Get("Arm");
    // An impulse of 1 on a mass of 2 starts the arm at 0.5 units a second: enough to make it
    // swing, so the joint is tested in motion.
    Get("Arm").GetComponent<Rigidbody>()->AddImpulse({1, 0, 0});
    Steps(100);
    EXPECT_NEAR((arm.TransformPoint({0, 0.5f, 0}) - Vector3{0, 3, 0}).magnitude(), 0, 0.05f) << "hangs at the shoulder";
    EXPECT_GT(arm.position().y, 2.3f);
    Get("Arm").GetComponent<CharacterJoint>()->SetEnabled(false);
    Steps(100);
    // The floor's top is at y = 0. Standing on end, the capsule's centre would be at least 0.4 up,
    // so a height below 0.3 means it has also toppled.
    EXPECT_LT(arm.position().y, 0.3f) << "fell to the floor";
}

// Two characters standing in one spot: while their animators run, their bones and hit zones
// are never paired (a hundred guards in one place once filled 700 MB with such pairs); a
// character that falls as a ragdoll meets the other again.
class RagdollPairs : public PhysicsTest {};

TEST_F(RagdollPairs, AnimatedCharactersInOneSpotMeetOnlyOnceOneFalls) {
    std::ifstream in(std::string(HARROWMARK_TEST_DIR) + "/fixtures/physics/ragdoll.json");
    std::stringstream text;
    text << in.rdbuf();
    Json scene = Json::parse(text.str());
    // Copied with its position, so both characters overlap fully. The indices rely on the order in
    // ragdoll.json: the character is the second node and its first component holds the animator's
    // name.
    Json second = scene["nodes"][1];
    second["name"] = "Other";
    // Without this the copy would still name the first character's animator and would fall along
    // with it.
    second["components"][0]["animator"] = "Other";
    scene["nodes"].push_back(second);
    Load(scene.dump());
    for (const char* enemy : {"Enemy", "Other"}) {
        auto* recorder = Get(std::string(enemy) + "/Hips/Spine/Head/HeadZone").AddComponent<ContactRecorder>();
        recorder->label = enemy;
    }
    Steps(30);
    // The message is built only when the check fails, and then the log holds at least one line, so
    // front() has something to return.
    EXPECT_EQ(ContactsOf("Enemy").size(), 0u) << ContactLog().front();
    EXPECT_EQ(ContactsOf("Other").size(), 0u) << ContactLog().front();

    Get("Enemy").GetComponent<Animator>()->SetEnabled(false);
    Steps(30);
    EXPECT_FALSE(ContactsOf("Enemy").empty()) << "the falling character's head zone meets the other's bones";
}

}  // namespace
}  // namespace hm::test
