// Aiming the bones along the joystick, instantly and eased back to straight ahead.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/scene.hpp"
#include "player/player_aiming.hpp"

namespace hm {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// A chain of two bones in which the chest hangs from the spine and starts with a bend of its own.
// Tests can thus tell setting a world direction from merely adding a turn to the pose.
class PlayerAimingTest : public ::testing::Test {
protected:
    PlayerAimingTest() {
        Node* player = scene_.CreateNode("Player");
        spine_ = scene_.CreateNode("Spine", player);
        spine_->SetLocalPosition({0, 1, 0});
        chest_ = scene_.CreateNode("Chest", spine_);
        chest_->SetLocalPosition({0, 0.3f, 0.1f});
        chest_->SetLocalRotation(Quaternion::Euler(20, 0, 0));  // the animated pose bends the chest
        // Parent before child: turning the spine after the chest would carry the chest away from
        // its aim.
        bones_ = {Ref<Node>(spine_), Ref<Node>(chest_)};
    }

    Scene scene_;
    Node* spine_ = nullptr;
    Node* chest_ = nullptr;
    std::vector<Ref<Node>> bones_;
    PlayerAiming aiming_;
};

TEST_F(PlayerAimingTest, EveryBoneOfTheChainPointsAlongTheAimPlusTheOffset) {
    aiming_.lookDistance = 5;
    aiming_.RotationOffset = {0, 1, 0};
    aiming_.AimAtDirection(bones_, {0.6f, 0, 0.8f});
    // 5 * (0.6, 0, 0.8) = (3, 0, 4), and the offset makes it (3, 1, 4), which is then normalised
    // to about (0.59, 0.20, 0.78).
    const Vector3 expected = (Vector3{3, 0, 4} + Vector3{0, 1, 0}).normalized();
    // The child is turned after its parent, so its world forward is exact too.
    ExpectNear(spine_->forward(), expected);
    ExpectNear(chest_->forward(), expected);
    EXPECT_NEAR(chest_->right().y, 0.0f, 1e-4f) << "turned with world up as up: no roll";
}

TEST_F(PlayerAimingTest, TheAimIsNotNormalisedSoAShortInputLetsTheOffsetWeighMore) {
    aiming_.lookDistance = 1;
    aiming_.RotationOffset = {0, 0.5f, 0};
    aiming_.AimAtDirection(bones_, {0, 0, 0.5f});
    // The input gives (0, 0.5, 0.5), a heading 45 degrees up. Had it been normalised first, (0,
    // 0.5, 1) would rise by only about 27 degrees.
    ExpectNear(spine_->forward(), Vector3{0, 0.5f, 0.5f}.normalized());
}

TEST_F(PlayerAimingTest, AnAbsentBoneIsSkippedAndTheOthersStillTurn) {
    Node* gone = scene_.CreateNode("Gone");
    // The absent bone comes first, so a loop that stopped at it would leave the spine unturned and
    // fail the test.
    std::vector<Ref<Node>> bones = {Ref<Node>(gone), Ref<Node>(spine_)};
    scene_.Destroy(gone);
    scene_.FlushDestroyed();
    aiming_.AimAtDirection(bones, {1, 0, 0});
    ExpectNear(spine_->forward(), {1, 0, 0});
}

// speed * delta is the share of the way from one direction to the other, not a distance: 5 * 0.1 =
// 0.5 takes (1, 0, 0) to (0.5, 0, 0.5). Shares above 1 count as 1.
struct EaseCase {
    const char* name;
    float speed;
    float delta;
    Vector3 from;
    Vector3 to;
    Vector3 expected;
};

class PlayerAimingEase : public PlayerAimingTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(PlayerAimingEase, MovesBySpeedTimesDeltaAndAimsTheBonesAlongTheResult) {
    const EaseCase& c = GetParam();
    aiming_.bonesRotationSpeed = c.speed;
    // With no offset, the bones' heading is the eased direction itself, so it can be compared with
    // the normalised result.
    aiming_.RotationOffset = Vector3::zero();
    const Vector3 applied = aiming_.AimAtDirection(bones_, c.from, c.to, c.delta);
    // The returned direction keeps its eased length, here as short as 0.1, while the bones take
    // just its heading.
    ExpectNear(applied, c.expected);
    ExpectNear(spine_->forward(), c.expected.normalized());
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerAimingEase,
    ::testing::Values(EaseCase{"HalfWay", 5, 0.1f, {1, 0, 0}, {0, 0, 1}, {0.5f, 0, 0.5f}},
                      EaseCase{"FromZeroAfterAReset", 5, 0.02f, {0, 0, 0}, {0, 0, 1}, {0, 0, 0.1f}},
                      EaseCase{"ExactlyOneStepSnaps", 5, 0.2f, {1, 0, 0}, {0, 0, 1}, {0, 0, 1}},
                      EaseCase{"MoreThanOneStepSnapsWithoutOvershoot", 5, 1.0f, {1, 0, 0}, {0, 0, 1}, {0, 0, 1}}),
    [](const ::testing::TestParamInfo<EaseCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(PlayerAimingTest, WithSmoothResetOffTheBonesKeepTheirPoseAndTheResultIsZero) {
    aiming_.EnableSmoothResetBones = false;
    const Quaternion spineBefore = spine_->rotation();
    const Quaternion chestBefore = chest_->rotation();
    ExpectNear(aiming_.AimAtDirection(bones_, {1, 0, 0}, {0, 0, 1}, 0.02f), Vector3::zero());
    // Exact equality is meant: the bones must not be written at all, not even with a nearly equal
    // rotation.
    EXPECT_EQ(spine_->rotation(), spineBefore);
    EXPECT_EQ(chest_->rotation(), chestBefore);
}

}  // namespace
}  // namespace hm
