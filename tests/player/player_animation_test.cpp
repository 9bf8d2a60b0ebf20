// Driving the player's animator: parameters, cross-fades, the shot layer and the speeds.
#include <gtest/gtest.h>

#include <memory>

#include "platform/anim/animator.hpp"
#include "platform/app/engine.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/scene.hpp"
#include "player/player_animation.hpp"

namespace hm {
namespace {

// Drives PlayerAnimation against an Animator loaded with the player's controller, so a test can
// compare the values the animation remembers with what the animator really does. The constructor
// builds the scene, the node and the animator and fills in the parameter and state names, but the
// two sides are joined only when a test calls Init with a node. Cross-fades show in the current
// state name at once, while changes sent through a parameter alone need frames from Run before the
// state follows.
class PlayerAnimationTest : public ::testing::Test {
protected:
    PlayerAnimationTest() {
        // The scene manager takes over the scene here, so scene_, player_ and animator_ are
        // borrowed pointers that must not be deleted.
        scene_ = SceneManager::Activate(std::make_unique<Scene>("Animation"));
        player_ = scene_->CreateNode("Rio");
        animator_ = player_->AddComponent<Animator>();
        animator_->controller = AssetDatabase::Load<AnimatorController>("animators/player.json");

        auto& names = animation_.AnimatorParametresNames;
        names.isAiming.name = "isAiming";
        names.isRunning.name = "isRunning";
        // The field has one r fewer than the parameter it stands for; the string is what has to
        // match the name the tests query on the animator.
        names.isSurendered.name = "isSurrendered";
        auto& states = animation_.AnimatorStatesNames;
        states.shootState = {"Shoot", 0};
        states.runState = {"Run", 0.1f};
        states.aim_to_surrender = {"AimToSurrender", 0.1f};
        // aimSpeed is left out of this list, which is what lets the Init test see an unlisted
        // speed keep its value of 1.
        animation_.adjustableStates.states = {{"runSpeed", 1.4f}, {"shootSpeed", 2}};
    }

    void Run(float seconds) {
        // Adding a half before the cast rounds to the nearest frame, so a product just under a
        // whole number loses none: 0.3 seconds gives 18 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) engine_.Frame(1.0f / 60);
    }

    Engine engine_;
    Scene* scene_ = nullptr;
    Node* player_ = nullptr;
    Animator* animator_ = nullptr;
    PlayerAnimation animation_;
};

TEST_F(PlayerAnimationTest, InitTakesTheNodesAnimatorAndSetsTheAdjustableSpeeds) {
    // Without the controller the speed checks below would fail for a reason that has nothing to do
    // with Init.
    ASSERT_TRUE(animator_->controller);
    animation_.Init(player_);
    EXPECT_EQ(animation_.transform.Get(), player_);
    EXPECT_EQ(animation_.animator.Get(), animator_);
    EXPECT_FLOAT_EQ(animator_->GetFloat("runSpeed"), 1.4f);
    EXPECT_FLOAT_EQ(animator_->GetFloat("shootSpeed"), 2);
    EXPECT_FLOAT_EQ(animator_->GetFloat("aimSpeed"), 1) << "speeds not listed keep the controller's value";
}

TEST_F(PlayerAnimationTest, StepsOutAndBackInThroughTheAimingParameter) {
    animation_.Init(player_);
    animation_.CoverToPick();
    EXPECT_TRUE(animation_.AnimatorParametresNames.isAiming.value);
    EXPECT_TRUE(animator_->GetBool("isAiming"));
    Run(0.3f);
    EXPECT_EQ(animator_->GetCurrentStateName(), "Aim");
    animation_.PickToCover();
    EXPECT_FALSE(animation_.AnimatorParametresNames.isAiming.value);
    EXPECT_FALSE(animator_->GetBool("isAiming"));
    Run(0.3f);
    EXPECT_EQ(animator_->GetCurrentStateName(), "Cover");
}

TEST_F(PlayerAnimationTest, TheRunCrossFadesAndLeavesAimingOff) {
    animation_.Init(player_);
    animation_.CoverToPick();
    // Called while still aiming and without PickToCover, so the run itself has to clear isAiming
    // in both places.
    animation_.PickOrCoverToRun();
    EXPECT_EQ(animator_->GetCurrentStateName(), "Run");
    EXPECT_TRUE(animator_->GetBool("isRunning"));
    EXPECT_FALSE(animator_->GetBool("isAiming"));
    EXPECT_TRUE(animation_.AnimatorParametresNames.isRunning.value);
    EXPECT_FALSE(animation_.AnimatorParametresNames.isAiming.value);
    animation_.RunToCover();
    EXPECT_FALSE(animator_->GetBool("isRunning"));
    Run(0.5f);
    EXPECT_EQ(animator_->GetCurrentStateName(), "Cover");
}

TEST_F(PlayerAnimationTest, TheShotPlaysOnLayerOneWhoseWeightThePlayerSets) {
    animation_.Init(player_);
    animation_.SetLayerWeight(1, 1);
    animation_.ShootOnce();
    EXPECT_EQ(animator_->GetCurrentStateName(1), "Shoot");
    EXPECT_FLOAT_EQ(animator_->GetLayerWeight(1), 1);
    EXPECT_EQ(animator_->GetCurrentStateName(0), "Cover") << "the base layer is untouched";
}

TEST_F(PlayerAnimationTest, ASecondSurrenderSendsNeitherTheParameterNorTheCrossFade) {
    animation_.Init(player_);
    animation_.ToSurrender();
    EXPECT_TRUE(animator_->GetBool("isSurrendered"));
    EXPECT_EQ(animator_->GetCurrentStateName(), "AimToSurrender");
    // Ninety frames let the animator go on from AimToSurrender to Surrender without another call.
    Run(1.5f);
    ASSERT_EQ(animator_->GetCurrentStateName(), "Surrender");
    animator_->SetBool("isSurrendered", false);  // so a repeated send would show
    animation_.ToSurrender();
    EXPECT_EQ(animator_->GetCurrentStateName(), "Surrender") << "no fade back into aim-to-surrender";
    EXPECT_FALSE(animator_->GetBool("isSurrendered"));
}

TEST_F(PlayerAnimationTest, WithoutAnAnimatorEveryOperationOnlyRemembersItsValues) {
    Node* bare = scene_->CreateNode("Bare");
    animation_.Init(bare);
    EXPECT_FALSE(animation_.animator);
    animation_.CoverToPick();
    animation_.ShootOnce();
    animation_.PickOrCoverToRun();
    animation_.ToSurrender();
    EXPECT_TRUE(animation_.AnimatorParametresNames.isSurendered.value);
    // The surrender came after the run and does not clear its flag, so both remain set.
    EXPECT_TRUE(animation_.AnimatorParametresNames.isRunning.value);
}

TEST_F(PlayerAnimationTest, ACloneKeepsItsOwnValues) {
    // The names set up by the fixture come along with the clone, while later changes to its values
    // stay out of the source.
    std::unique_ptr<PlayerAnimation> copy = CloneAs(animation_);
    ASSERT_TRUE(copy);
    copy->Init(player_);
    copy->ToSurrender();
    EXPECT_TRUE(copy->AnimatorParametresNames.isSurendered.value);
    EXPECT_FALSE(animation_.AnimatorParametresNames.isSurendered.value);
    EXPECT_EQ(copy->AnimatorStatesNames.runState.name, "Run");
}

}  // namespace
}  // namespace hm
