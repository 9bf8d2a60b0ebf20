// A display faster than the steps draws the nodes that moved blended between the last two
// steps, evenly, and puts them back exactly: the game never sees what was drawn.
#include "platform/app/drawn_poses.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform/app/engine.hpp"
#include "platform/app/fixed_step_loop.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/node.hpp"

namespace hm {
namespace {

// Walks one unit along x each step, and turns a quarter turn over ten steps.
class Walker : public Component {
    HM_COMPONENT(Walker)
public:
    void Update() override {
        node().SetLocalPosition(node().localPosition() + Vector3{1, 0, 0});
        node().SetLocalRotation(node().localRotation() * Quaternion::Euler(0, 9, 0));
    }
};

class DrawnPosesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene* scene = SceneManager::Activate(std::make_unique<Scene>("poses"));
        walker_ = scene->CreateNode("Walker");
        walker_->AddComponent<Walker>();
        hand_ = scene->CreateNode("Hand", walker_);
        hand_->SetLocalPosition({0, 0, 1});
        still_ = scene->CreateNode("Still");
    }

    Engine engine_;
    Node* walker_ = nullptr;
    Node* hand_ = nullptr;
    Node* still_ = nullptr;
};

TEST_F(DrawnPosesTest, APictureBetweenStepsShowsTheBlendAndTheGameKeepsItsPoses) {
    engine_.Step();
    DrawnPoses poses;
    poses.RememberBeforeStep();
    engine_.Step();
    const Vector3 position = walker_->localPosition();
    const Quaternion rotation = walker_->localRotation();
    const Vector3 handWorld = hand_->position();
    const unsigned version = walker_->transformVersion();
    const auto epoch = Node::changeEpoch();

    Vector3 drawnWalker, drawnHand;
    float drawnYaw = 0;
    poses.DrawBlended(0.25f, [&] {
        drawnWalker = walker_->position();
        drawnHand = hand_->position();
        drawnYaw = walker_->eulerAngles().y;
    });
    EXPECT_NEAR(drawnWalker.x, 1.25f, 1e-5f) << "a quarter of the way from the first step's 1 to the second's 2";
    EXPECT_NEAR(drawnYaw, 11.25f, 1e-3f);
    EXPECT_NEAR(drawnHand.x, 1.25f + std::sin(11.25f * kDeg2Rad), 1e-4f) << "a child follows its blended parent";

    EXPECT_EQ(walker_->localPosition(), position) << "put back bit for bit";
    EXPECT_EQ(walker_->localRotation(), rotation);
    EXPECT_EQ(hand_->position(), handWorld);
    EXPECT_EQ(walker_->transformVersion(), version) << "no watcher (the physics world) hears of the picture";
    EXPECT_EQ(Node::changeEpoch(), epoch);
}

TEST_F(DrawnPosesTest, ANodeMadeOrMovedToAnotherParentInTheStepIsDrawnWhereItIs) {
    DrawnPoses poses;
    poses.RememberBeforeStep();
    hand_->SetParent(still_, false);
    Node* made = walker_->scene()->CreateNode("Made", walker_);
    engine_.Step();
    const Vector3 hand = hand_->position(), madeAt = made->position();
    poses.DrawBlended(0.5f, [&] {
        EXPECT_EQ(hand_->position(), hand);
        EXPECT_NEAR(made->position().x, walker_->position().x, 1e-6f) << "its parent is blended, itself not";
        EXPECT_NEAR(walker_->position().x, 0.5f, 1e-6f);
    });
    EXPECT_EQ(made->position(), madeAt);
}

// At 144 Hz a step stays on screen for two or three frames in turn; blended, the walker's
// drawn place advances by the same 60/144 of a unit every frame.
TEST_F(DrawnPosesTest, MotionDrawnAt144HzAdvancesEvenly) {
    std::vector<float> drawn;
    engine_.onRender = [&] { drawn.push_back(walker_->position().x); };
    FixedStepLoop loop(engine_);
    loop.Start(0);
    loop.SetBlending(true);
    for (int k = 1; k <= 144; ++k) loop.RunDisplayFrame(k / 144.0);
    ASSERT_GT(drawn.size(), 100u);
    for (std::size_t i = 2; i < drawn.size(); ++i)
        EXPECT_NEAR(drawn[i] - drawn[i - 1], 60.0f / 144.0f, 1e-3f) << "frame " << i;

    std::vector<float> unblended;
    engine_.onRender = [&] { unblended.push_back(walker_->position().x); };
    loop.SetBlending(false);
    for (int k = 145; k <= 288; ++k) loop.RunDisplayFrame(k / 144.0);
    int repeated = 0;
    for (std::size_t i = 1; i < unblended.size(); ++i) repeated += unblended[i] == unblended[i - 1];
    EXPECT_GT(repeated, 70) << "unblended, most steps show twice or three times";
}

}  // namespace
}  // namespace hm
