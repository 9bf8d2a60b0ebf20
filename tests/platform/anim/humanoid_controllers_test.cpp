// The shipped player and enemy controllers on a humanoid skeleton: the states and
// parameters the game drives exist, and aiming, running, surrendering and dying show.
#include <gtest/gtest.h>

#include <cmath>

#include "anim_test_support.hpp"
#include "platform/anim/animator.hpp"
#include "platform/app/engine.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"

namespace hm {
namespace {

using test::AnimEventProbe;

// The skeleton the clips are made for: feet at y 0, facing +z, limbs hanging along -y.
Node* BuildHumanoid(Scene& scene, const std::string& name) {
    Node* root = scene.CreateNode(name);
    // Positions are relative to the parent, so heights add up along the chain: the head rests at 1
    // + 0.15 + 0.2 + 0.3 = 1.65, the shoulders at 1.57 and the hips at 1. The height limits in the
    // tests are to be read against these.
    auto bone = [&](const char* boneName, Node* parent, Vector3 at) {
        Node* b = scene.CreateNode(boneName, parent);
        b->SetLocalPosition(at);
        return b;
    };
    Node* hips = bone("Hips", root, {0, 1, 0});
    // The inner call runs first and creates the parent, so Spine exists without a variable of its
    // own.
    Node* chest = bone("Chest", bone("Spine", hips, {0, 0.15f, 0}), {0, 0.2f, 0});
    bone("Head", chest, {0, 0.3f, 0});
    bone("LeftForeArm", bone("LeftArm", chest, {-0.22f, 0.22f, 0}), {0, -0.3f, 0});
    bone("RightForeArm", bone("RightArm", chest, {0.22f, 0.22f, 0}), {0, -0.3f, 0});
    bone("LeftLeg", bone("LeftUpLeg", hips, {-0.1f, -0.05f, 0}), {0, -0.45f, 0});
    bone("RightLeg", bone("RightUpLeg", hips, {0.1f, -0.05f, 0}), {0, -0.45f, 0});
    return root;
}

// Make builds the scene, the skeleton and the animator for a given controller file. It has to run
// before At or Hand, which look bones up below character without checking it. Both return world
// positions, so the tests judge the pose as a whole, not single joint angles.
class HumanoidControllers : public ::testing::Test {
protected:
    Animator* Make(const char* controllerPath) {
        scene = SceneManager::Activate(std::make_unique<Scene>("Humanoid"));
        character = BuildHumanoid(*scene, "Rio");
        events = character->AddComponent<AnimEventProbe>();
        Animator* animator = character->AddComponent<Animator>();
        animator->controller = AssetDatabase::Load<AnimatorController>(controllerPath);
        // Not an ASSERT, because those return without a value and this function must return the
        // animator. A failed load is recorded and the test goes on.
        EXPECT_TRUE(animator->controller) << controllerPath;
        return animator;
    }
    void Run(float seconds) {
        // The frame count is rounded to the nearest whole number, so a product such as 0.35 * 60
        // falling just under 21 still gives 21 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) engine.Frame(1.0f / 60);
    }
    Vector3 At(const char* boneName) const { return character->RecursiveFindChild(boneName)->position(); }
    // The end of a forearm, where the hand is.
    Vector3 Hand(const char* foreArm) const { return character->RecursiveFindChild(foreArm)->TransformPoint({0, -0.28f, 0}); }

    Engine engine;
    Scene* scene = nullptr;
    Node* character = nullptr;
    AnimEventProbe* events = nullptr;
};

TEST_F(HumanoidControllers, ThePlayerControllerHasWhatThePlayerDrives) {
    Animator* animator = Make("animators/player.json");
    ASSERT_EQ(animator->layerCount(), 2);
    std::shared_ptr<const CompiledController> c = animator->controller->Compiled();
    for (const char* state : {"Cover", "Aim", "Run", "AimToSurrender", "Surrender"})
        EXPECT_GE(c->layers[0].FindState(state), 0) << state;
    // The layer's index matters as well as the state's name, since the tests below raise the
    // weight of layer 1 by number.
    EXPECT_GE(c->layers[1].FindState("Shoot"), 0) << "layer 1 carries the shot";
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0);
    // Bools and floats are looked up separately, so a parameter of the right name but the wrong
    // kind does not count as found.
    for (const char* parameter : {"isAiming", "isRunning", "isSurrendered"}) EXPECT_GE(c->FindBool(parameter), 0) << parameter;
    for (const char* parameter : {"coverSpeed", "aimSpeed", "runSpeed", "shootSpeed"}) EXPECT_GE(c->FindFloat(parameter), 0) << parameter;
}

TEST_F(HumanoidControllers, ThePlayerCrouchesInCoverAndPointsForwardWhenAiming) {
    Animator* animator = Make("animators/player.json");
    Run(0.1f);
    EXPECT_EQ(animator->GetCurrentStateName(), "Cover");
    // The hips rest at 1, so the crouch must lower them by more than a quarter of a unit.
    EXPECT_LT(At("Hips").y, 0.75f) << "crouched";

    animator->SetBool("isAiming", true);
    Run(0.5f);
    EXPECT_EQ(animator->GetCurrentStateName(), "Aim");
    EXPECT_GT(At("Hips").y, 0.95f) << "standing";
    const Vector3 hand = Hand("RightForeArm"), shoulder = At("RightArm");
    // The whole arm measures 0.3 + 0.28 = 0.58, so 0.45 forward is possible only with the arm
    // nearly straight and level.
    EXPECT_GT(hand.z - shoulder.z, 0.45f) << "the weapon arm points forward";
    EXPECT_LT(std::fabs(hand.y - shoulder.y), 0.15f);

    animator->SetBool("isAiming", false);
    Run(0.5f);
    EXPECT_EQ(animator->GetCurrentStateName(), "Cover");
}

TEST_F(HumanoidControllers, AShotOnLayerOneEndsWithOneOnShootEndAndReturnsToEmpty) {
    Animator* animator = Make("animators/player.json");
    animator->SetBool("isAiming", true);
    Run(0.5f);
    // Taken before the shot, as the height against which the recoil is measured.
    const Vector3 aimedHand = Hand("RightForeArm");
    animator->CrossFade("Shoot", 0.1f);
    // The layer starts at weight 0, where the shot would play without moving any bone.
    animator->SetLayerWeight(1, 1);
    EXPECT_EQ(animator->GetCurrentStateName(1), "Shoot");
    Run(0.1f);
    EXPECT_GT(Hand("RightForeArm").y, aimedHand.y + 0.05f) << "the recoil lifts the weapon arm";
    // The checks close in on the event: none after 0.4 seconds in all, one after 0.6, and still
    // one a second later, when the layer has returned to Empty.
    Run(0.3f);
    EXPECT_EQ(events->Count("OnShootEnd"), 0);
    Run(0.2f);
    EXPECT_EQ(events->Count("OnShootEnd"), 1);
    Run(1.0f);
    EXPECT_EQ(events->Count("OnShootEnd"), 1);
    EXPECT_EQ(animator->GetCurrentStateName(1), "Empty");
}

TEST_F(HumanoidControllers, ThePlayerRunsUntilRunningStopsAndThenCrouches) {
    Animator* animator = Make("animators/player.json");
    // The fade starts before the flags are set, but no frame runs in between, so the transitions
    // are first tested with all of them in place.
    animator->CrossFade("Run", 0.2f);
    animator->SetBool("isRunning", true);
    animator->SetBool("isAiming", false);
    Run(0.3f);
    EXPECT_EQ(animator->GetCurrentStateName(), "Run");
    // Copied by value, so it keeps this moment of the stride while the leg moves on.
    const Quaternion stride = character->RecursiveFindChild("LeftUpLeg")->localRotation();
    Run(0.35f);
    EXPECT_GT(Quaternion::Angle(stride, character->RecursiveFindChild("LeftUpLeg")->localRotation()), 40) << "the legs stride";
    EXPECT_EQ(animator->GetCurrentStateName(), "Run");

    animator->SetBool("isRunning", false);
    Run(0.3f);
    EXPECT_EQ(animator->GetCurrentStateName(), "Cover");
}

TEST_F(HumanoidControllers, ASurrenderingPlayerEndsOnItsKneesWithBothHandsUp) {
    Animator* animator = Make("animators/player.json");
    animator->SetBool("isAiming", true);
    Run(0.5f);
    animator->SetBool("isSurrendered", true);
    animator->CrossFade("AimToSurrender", 0.1f);
    // No call asks for Surrender: AimToSurrender has to lead into it by itself within this time.
    Run(1.2f);
    EXPECT_EQ(animator->GetCurrentStateName(), "Surrender");
    // Kneeling lowers the head as well, so the hands are compared with its height in this same
    // pose and not with a fixed number.
    const float head = At("Head").y;
    EXPECT_GT(Hand("LeftForeArm").y, head);
    EXPECT_GT(Hand("RightForeArm").y, head);
    EXPECT_LT(At("Hips").y, 0.65f) << "kneeling";
    // A change that leads from Aim back to Cover must have no effect here.
    animator->SetBool("isAiming", false);
    Run(0.5f);
    EXPECT_EQ(animator->GetCurrentStateName(), "Surrender") << "surrender is final";
}

TEST_F(HumanoidControllers, TheEnemyWalksSearchesCatchesAndFalls) {
    Animator* animator = Make("animators/enemy.json");
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    animator->SetBool("isWalking", true);
    Run(0.4f);
    EXPECT_EQ(animator->GetCurrentStateName(), "Walk");

    // Alerted while walking: the next physics step stops it, which must not leave the search.
    animator->CrossFade("CombatIdleLooking", 0.2f);
    animator->SetBool("isWalking", false);
    Run(1.0f);
    EXPECT_EQ(animator->GetCurrentStateName(), "CombatIdleLooking");
    // The same flag leads to Walk from Idle but to CombatWalk from the search, so the result
    // depends on the state it is set in.
    animator->SetBool("isWalking", true);
    Run(0.5f);
    EXPECT_EQ(animator->GetCurrentStateName(), "CombatWalk");
    animator->SetBool("isWalking", false);
    Run(0.5f);
    EXPECT_EQ(animator->GetCurrentStateName(), "CombatIdleLooking");

    animator->CrossFade("CombatIdle", 0.2f);
    // Walking would take the search state to CombatWalk, so setting it here shows that CombatIdle
    // has no such way out.
    animator->SetBool("isWalking", true);
    Run(0.5f);
    EXPECT_EQ(animator->GetCurrentStateName(), "CombatIdle") << "catching the player holds the aim";
    EXPECT_GT(Hand("RightForeArm").z - At("RightArm").z, 0.45f);

    // Play switches without a fade, so the whole 1.5 seconds go to the fall.
    animator->Play("Death");
    Run(1.5f);
    EXPECT_LT(At("Hips").y, 0.35f) << "on the ground";
}

TEST_F(HumanoidControllers, ASkeletonMissingBonesIsPosedWhereItHasThemAndReportedOnce) {
    // This test builds its own skeleton instead of calling Make, so events stays null and must not
    // be used.
    scene = SceneManager::Activate(std::make_unique<Scene>("Partial"));
    character = scene->CreateNode("Dummy");
    Node* hips = scene->CreateNode("Hips", character);
    hips->SetLocalPosition({0, 1, 0});
    Animator* animator = character->AddComponent<Animator>();
    animator->controller = AssetDatabase::Load<AnimatorController>("animators/player.json");
    // Starts after the controller is set, so the line checked below is one logged while frames
    // run.
    LogCapture log;
    Run(0.5f);
    EXPECT_LT(hips->localPosition().y, 0.75f);
    // All bones but the hips are absent and thirty frames run, yet one line is allowed, and it
    // names Spine.
    EXPECT_EQ(log.Lines().size(), 1u) << log.Joined();
    EXPECT_TRUE(log.Contains("finds no bone named \"Spine\"")) << log.Joined();
}

}  // namespace
}  // namespace hm
