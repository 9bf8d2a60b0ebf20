// Stepping between cover and aim points, and running a path of waypoints.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/scene.hpp"
#include "player/player_movement.hpp"

namespace hm {
namespace {

// Steps PlayerMovement by hand on a bare scene with no engine, passing the time step in each call
// so that positions can be worked out exactly. It covers two ways of moving: the toggle calls head
// for a target given each time, while MoveThroughWaypoints follows a path stored earlier by
// PreparePassThroughWaypoint and returns true once the run is over. Init has to supply the node
// first, which the constructor does. The three values of movementStats are speed, turning rate and
// arrival distance.
class PlayerMovementTest : public ::testing::Test {
protected:
    PlayerMovementTest() {
        player_ = scene_.CreateNode("Player");
        movement_.Init(player_);
    }

    // Waypoints at the given places; the movement runs them from index 0.
    void Path(std::vector<Vector3> places) {
        // The scene owns the waypoint nodes; the path holds only references, which can turn empty
        // when a node is destroyed.
        std::vector<Ref<Node>> nodes;
        for (Vector3 p : places) {
            Node* n = scene_.CreateNode("Waypoint");
            n->SetPosition(p);
            nodes.emplace_back(n);
        }
        movement_.PreparePassThroughWaypoint(std::move(nodes));
    }

    Scene scene_;
    Node* player_ = nullptr;
    PlayerMovement movement_;
};

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(PlayerMovementTest, ToggleMoveToStepsBySpeedTimesDeltaAndStopsExactlyOnTheTarget) {
    movement_.toggleStats.moveSpeed = 2;
    const Vector3 target{0, 0, 1};
    movement_.ToggleMoveTo(target, 0.25f);
    ExpectNear(player_->position(), {0, 0, 0.5f});
    movement_.ToggleMoveTo(target, 0.25f);
    movement_.ToggleMoveTo(target, 0.25f);  // would overshoot by half a unit
    // Compared exactly and not within a tolerance: the last step must be cut to the remaining
    // distance and land on the target.
    EXPECT_EQ(player_->position(), target);
}

TEST_F(PlayerMovementTest, ToggleRotateToTurnsAtMostItsDegreesPerCallWhateverTheTimeStep) {
    movement_.toggleStats.rotationSpeed = 10;
    const Quaternion target = Quaternion::Euler(0, 90, 0);
    // A turn scaled by time would give 0, 0.2 and 50 degrees here; ten each time shows that delta
    // plays no part.
    for (float delta : {0.0f, 0.02f, 5.0f}) {
        player_->SetRotation(Quaternion::identity());
        movement_.ToggleRotateTo(target, delta);
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), player_->rotation()), 10.0f, 1e-2f) << delta;
    }
    player_->SetRotation(Quaternion::Euler(0, 85, 0));
    movement_.ToggleRotateTo(target, 0.02f);
    EXPECT_NEAR(Quaternion::Angle(player_->rotation(), target), 0.0f, 1e-2f) << "the last 5 degrees end on the target";
}

TEST_F(PlayerMovementTest, AWaypointIsReachedInTheStepThatBringsTheNodeWithinTheArrivalDistance) {
    movement_.movementStats = {1, 100, 0.1f};  // one unit per second
    Path({{0, 0, 1}, {0, 0, 2}, {0, 0, 3}});
    EXPECT_FALSE(movement_.MoveThroughWaypoints(0.5f));  // at z 0.5
    EXPECT_EQ(movement_.currentWaypointsIndex, 0);
    EXPECT_FALSE(movement_.MoveThroughWaypoints(0.45f));  // at z 0.95, within 0.1 of the first
    EXPECT_EQ(movement_.currentWaypointsIndex, 1);
    EXPECT_FALSE(movement_.MoveThroughWaypoints(0.5f));  // now heading for the second
    // The run goes on from z 0.95, where the first waypoint was reached, without snapping to it:
    // 0.95 plus 0.5 is 1.45.
    ExpectNear(player_->position(), {0, 0, 1.45f});
}

TEST_F(PlayerMovementTest, TheRunEndsWithinTheArrivalDistanceOfTheLastWaypointWithoutPassingTheEnd) {
    // One step covers 10 times 0.02, or 0.2 units, four times the arrival distance. A step that
    // did not stop at the waypoint could jump over it and miss the arrival.
    movement_.movementStats = {10, 100, 0.05f};
    Path({{1, 0, 0}, {1, 0, 1}});
    // The limit turns a run that never arrives into a failed check instead of a hang.
    int steps = 0;
    while (!movement_.MoveThroughWaypoints(0.02f) && steps < 1000) ++steps;
    EXPECT_LT(steps, 1000);
    EXPECT_LE(Vector3::Distance(player_->position(), {1, 0, 1}), 0.05f);
    EXPECT_LE(movement_.currentWaypointsIndex, 2);
    EXPECT_TRUE(movement_.MoveThroughWaypoints(0.02f)) << "calling again past the end reads nothing beyond it";
}

TEST_F(PlayerMovementTest, ALastWaypointAlreadyWithinReachEndsTheRunOnTheFirstStep) {
    movement_.movementStats = {1, 1, 0.5f};
    // The node starts at the origin, 5 units from the first waypoint but only 0.3 from the last,
    // which is inside the arrival distance of 0.5.
    Path({{5, 0, 0}, {0, 0, 0.3f}});
    EXPECT_TRUE(movement_.MoveThroughWaypoints(0.02f)) << "whichever waypoint is being approached";
    EXPECT_EQ(movement_.currentWaypointsIndex, 0);
}

TEST_F(PlayerMovementTest, TheNodeTurnsTowardsTheWaypointByTheRateTimesDeltaClampedToOne) {
    // Zero speed keeps the node in place, so the direction to the waypoint stays the same. The
    // rate times delta is 0.5, which is half of the quarter turn: 45 degrees.
    movement_.movementStats = {0, 0.5f, 0.01f};
    Path({{1, 0, 0}});  // straight to the right: a quarter turn
    movement_.MoveThroughWaypoints(1.0f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), player_->rotation()), 45.0f, 0.5f);
    // 100 times 1 is cut to 1, a full turn onto the waypoint and not past it.
    movement_.movementStats.rotationSpeed = 100;
    movement_.MoveThroughWaypoints(1.0f);
    ExpectNear(player_->forward(), {1, 0, 0});
}

TEST_F(PlayerMovementTest, AWaypointOnTheNodeItselfGivesTheIdentityLook) {
    movement_.movementStats = {1, 1, 0.01f};
    player_->SetRotation(Quaternion::Euler(0, 90, 0));
    // The first waypoint is at the node's own position, so there is no direction to look along.
    // With a rate of 1 the turn to the fallback rotation completes in one call.
    Path({{0, 0, 0}, {0, 0, 5}});
    movement_.MoveThroughWaypoints(1.0f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), player_->rotation()), 0.0f, 1e-2f);
}

TEST_F(PlayerMovementTest, PathsWithHolesNeverReadPastTheirEnd) {
    movement_.movementStats = {1, 1, 0.01f};
    movement_.PreparePassThroughWaypoint({});
    EXPECT_TRUE(movement_.MoveThroughWaypoints(0.02f)) << "an empty path is run at once";

    Node* gone = scene_.CreateNode("Gone");
    Node* last = scene_.CreateNode("Last");
    last->SetPosition({0, 0, 1});
    movement_.PreparePassThroughWaypoint({Ref<Node>(gone), Ref<Node>(last)});
    scene_.Destroy(gone);
    // Completes the removal, after which the path's first reference is empty.
    scene_.FlushDestroyed();
    EXPECT_FALSE(movement_.MoveThroughWaypoints(0.02f));
    EXPECT_EQ(movement_.currentWaypointsIndex, 1) << "a waypoint that has gone counts as reached";
    // Skipping the missing waypoint used up the step, so the node has not moved yet.
    EXPECT_EQ(player_->position(), Vector3::zero());
}

TEST_F(PlayerMovementTest, PreparingAPathRestartsAtItsFirstWaypoint) {
    movement_.movementStats = {1, 1, 0.5f};
    // 0.1 away with an arrival distance of 0.5, so the first step already moves the index to 1.
    Path({{0, 0, 0.1f}, {0, 0, 9}});
    movement_.MoveThroughWaypoints(0.02f);
    ASSERT_EQ(movement_.currentWaypointsIndex, 1);
    // The new path has a single waypoint, so an index left at 1 would already lie past its end.
    Path({{0, 0, 9}});
    EXPECT_EQ(movement_.currentWaypointsIndex, 0);
    EXPECT_EQ(movement_.Waypoints.size(), 1u);
}

TEST(PlayerMovementAlone, WithoutANodeNothingMovesAndNothingBreaks) {
    PlayerMovement movement;
    movement.toggleStats = {1, 10};
    movement.ToggleMoveTo({1, 0, 0}, 1);
    movement.ToggleRotateTo(Quaternion::Euler(0, 90, 0), 1);
    // Reported as finished, so a caller that waits for the end of the run does not wait forever.
    EXPECT_TRUE(movement.MoveThroughWaypoints(1));
}

}  // namespace
}  // namespace hm
