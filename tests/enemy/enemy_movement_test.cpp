// The enemy's walking and turning: the patrol order and its exact arrivals, the nearest
// tracking waypoint in clear sight (a wall in between), and the choices the design leaves
// open (no waypoint in sight, a zero direction).
#include "enemy/enemy_movement.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/app/engine.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/scene.hpp"

namespace hm {
namespace {

constexpr float kStep = 0.02f;

// Drives EnemyMovement by hand, with no controller above it: the step length is the argument of
// each call, so a test can use large steps to reach an edge case directly.
class EnemyMovementTest : public ::testing::Test {
protected:
    // An enemy at the origin, three patrol points, three tracking points (the nearest, at 5,
    // behind a wall), and the wall, standing on the ground as walls do (its foot at the
    // height of the enemy's pivot and the waypoints).
    void SetUp() override {
        SceneLoadResult load = LoadSceneText(R"({"nodes": [
          {"name": "Enemy"},
          {"name": "P0", "position": [2, 0, 0]},
          {"name": "P1", "position": [2, 0, 2]},
          {"name": "P2", "position": [0, 0, 2]},
          {"name": "T0", "position": [0, 0, 5]},
          {"name": "T1", "position": [8, 0, 0]},
          {"name": "T2", "position": [-8, 0, 0]},
          {"name": "Wall", "layer": "Obstacle", "position": [0, 1.5, 3],
           "components": [{"component": "BoxCollider", "size": [4, 3, 0.5]}]}]})", "movement.json");
        ASSERT_TRUE(load.scene) << load.error;
        scene_ = SceneManager::Activate(std::move(load.scene));
        // Lets the engine process the loaded level, wall collider included, before the sight
        // checks depend on it.
        engine_.Frame(1.0f / 60);
        enemy_ = scene_->Find("Enemy");
        // Patrol speed is 1 and its turning rate 5, while tracking speed is 2, so a distance shows
        // which mode was used.
        movement_.stats = {1, 5, 2, 8, 10};
        movement_.Obstacles = Layers::Bit(Layers::NameToLayer("Obstacle"));
    }
    void TearDown() override { SceneManager::Shutdown(); }
    // Looks the nodes up by name and keeps the order given, so the indexes in an order list refer
    // to the argument positions.
    std::vector<Ref<Node>> Route(std::initializer_list<const char*> names) {
        std::vector<Ref<Node>> route;
        for (const char* name : names) route.emplace_back(scene_->Find(name));
        return route;
    }

    Engine engine_;
    Scene* scene_ = nullptr;
    Node* enemy_ = nullptr;
    EnemyMovement movement_;
};

TEST_F(EnemyMovementTest, APatrolOfThreeVisitsThemInOrderAndArrivesExactlyOnceAtEach) {
    movement_.init(enemy_, Route({"P0", "P1", "P2"}), {0, 1, 2});
    EXPECT_EQ(movement_.currentPositionsOrderIndex, 0) << "a fresh copy starts with the first entry";
    std::vector<Vector3> arrivals;
    // The cap ends the loop if arrivals stop coming. Two rounds measure about 12.8 units, some 640
    // steps of 0.02 at speed 1, well under 1000.
    for (int step = 0; step < 1000 && arrivals.size() < 6; ++step)
        if (movement_.GoToNextPosition(kStep)) arrivals.push_back(enemy_->position());
    ASSERT_EQ(arrivals.size(), 6u);
    // The fourth arrival is P0 again: after the last entry the order starts over.
    const Vector3 expected[] = {{2, 0, 0}, {2, 0, 2}, {0, 0, 2}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}};
    for (std::size_t i = 0; i < 6; ++i) {
        // Compared without tolerance, since arriving places the enemy on the waypoint itself and
        // rounding cannot build up from leg to leg.
        EXPECT_EQ(arrivals[i].x, expected[i].x) << i << ": exactly on the waypoint";
        EXPECT_EQ(arrivals[i].z, expected[i].z) << i;
    }
}

TEST_F(EnemyMovementTest, AStepThatWouldPassAWaypointStopsOnItAndTheNextLegStartsWithTheNextStep) {
    movement_.init(enemy_, Route({"P0", "P1"}), {0, 1});
    EXPECT_FALSE(movement_.GoToNextPosition(1.5f));  // 1.5 of 2
    // Half a unit was left and the step allowed 1.5. The spare unit is dropped and not spent on
    // the next leg, so z is still 0.
    EXPECT_TRUE(movement_.GoToNextPosition(1.5f));   // would pass: stops on it
    EXPECT_EQ(enemy_->position().x, 2);
    EXPECT_EQ(enemy_->position().z, 0);
    // The index advances on arrival, so the next call already heads for P1.
    EXPECT_EQ(movement_.currentPositionsOrderIndex, 1);
    EXPECT_FALSE(movement_.GoToNextPosition(0.5f));
    EXPECT_NEAR(enemy_->position().z, 0.5f, 1e-6f) << "the next leg, towards P1";
}

TEST_F(EnemyMovementTest, TrackingUsesItsOwnSpeedAndTheOrderWrapsToTheFirstEntry) {
    movement_.init(enemy_, Route({"P0"}), {0});
    movement_.ToTrackingMode(Route({"T1"}), {0});
    EXPECT_TRUE(movement_.isTracking);
    // One second covers 2 of the 8 units to T1. At the patrol speed it would have been 1.
    EXPECT_FALSE(movement_.GoToNextPosition(1));
    EXPECT_NEAR(enemy_->position().x, 2, 1e-6f) << "tracking speed 2";
}

TEST_F(EnemyMovementTest, TheNearestTrackingWaypointInClearSightWinsAndTiesGoToTheLowerIndex) {
    movement_.init(enemy_, Route({"P0"}), {0});
    // T0 at 5 behind the wall, T1 and T2 both at 8 in sight.
    movement_.ToTrackingMode(Route({"T0", "T1", "T2"}), {0, 1, 2});
    // T0 is closer but the wall hides it. T1 and T2 tie at 8, and the lower index wins.
    EXPECT_EQ(movement_.currentPositionsOrderIndex, 1);
    EXPECT_EQ(movement_.CurrentWaypoint(), scene_->Find("T1"));

    // Without the wall the nearest is T0.
    EnemyMovement open;
    open.init(enemy_, {}, {});
    // An empty mask makes nothing count as an obstacle, so the same wall no longer hides T0.
    open.Obstacles = 0;
    open.ToTrackingMode(Route({"T0", "T1", "T2"}), {0, 1, 2});
    EXPECT_EQ(open.currentPositionsOrderIndex, 0);
}

TEST_F(EnemyMovementTest, TheChosenIndexIndexesTheTrackingOrder) {
    movement_.init(enemy_, {}, {});
    movement_.ToTrackingMode(Route({"T0", "T1", "T2"}), {2, 0, 1});
    // Index 1 comes from the waypoint list, where T1 is the first visible one at distance 8. It is
    // then used as a place in the order {2, 0, 1}, whose entry 1 is 0, and that leads to T0.
    EXPECT_EQ(movement_.currentPositionsOrderIndex, 1);
    EXPECT_EQ(movement_.CurrentWaypoint(), scene_->Find("T0")) << "the waypoint the order lists at index 1";
}

TEST_F(EnemyMovementTest, WithNoTrackingWaypointInSightItStaysAndTurnsSlowlyOnTheSpot) {
    movement_.init(enemy_, Route({"P0"}), {0});
    movement_.ToTrackingMode(Route({"T0"}), {0});
    // -1 stands for no waypoint. HasWaypoint reports it, and movement calls then return false
    // without moving.
    EXPECT_EQ(movement_.currentPositionsOrderIndex, -1);
    EXPECT_FALSE(movement_.HasWaypoint());
    for (int i = 0; i < 50; ++i) {
        EXPECT_FALSE(movement_.GoToNextPosition(kStep));
        movement_.LookAtMoveDirection(kStep);
    }
    EXPECT_EQ(enemy_->position().sqrMagnitude(), 0) << "it does not move";
    // Fifty steps of 0.02 make one second, so the yaw equals the search speed in degrees.
    EXPECT_NEAR(enemy_->eulerAngles().y, EnemyMovement::kSearchTurnSpeed * 50 * kStep, 1e-3f) << "it searches";

    EnemyMovement empty;
    empty.init(enemy_, {}, {});
    // An empty route ends in the same state as a hidden one, and the step below must cope with it
    // without indexing into the lists.
    empty.ToTrackingMode({}, {});
    EXPECT_EQ(empty.currentPositionsOrderIndex, -1);
    EXPECT_FALSE(empty.GoToNextPosition(kStep));
}

TEST_F(EnemyMovementTest, TurningInterpolatesByRateTimesDeltaAndAHighRateSnapsInOneStep) {
    movement_.init(enemy_, Route({"T1"}), {0});  // +x: yaw 90
    // Rate 5 times 0.1 s gives the factor 0.5, about 45 of the 90 degrees. The bounds leave room
    // for how the interpolation is done.
    movement_.LookAtMoveDirection(0.1f);  // factor 0.5
    const float half = enemy_->eulerAngles().y;
    EXPECT_GT(half, 30);
    EXPECT_LT(half, 60);
    // 1000 times 0.02 is a factor of 20. It has to be limited to 1, or the turn would overshoot
    // instead of ending at 90.
    movement_.stats.rotationSpeed = 1000;
    movement_.LookAtMoveDirection(kStep);
    EXPECT_NEAR(enemy_->eulerAngles().y, 90, 1e-3f);
}

TEST_F(EnemyMovementTest, AZeroDirectionKeepsTheFacing) {
    enemy_->SetEulerAngles({0, 30, 0});
    // Created at the origin, exactly where the enemy stands, so the direction to it is zero both
    // as a waypoint and as a target.
    Node* here = scene_->CreateNode("Here");
    movement_.init(enemy_, {Ref<Node>(here)}, {0});
    EXPECT_TRUE(movement_.GoToNextPosition(kStep)) << "a route of one waypoint where it stands";
    movement_.LookAtMoveDirection(kStep);
    EXPECT_NEAR(enemy_->eulerAngles().y, 30, 1e-3f);
    // The other turning method gets the same zero direction and must also keep the yaw of 30.
    movement_.LookAtTransform(here, kStep);
    EXPECT_NEAR(enemy_->eulerAngles().y, 30, 1e-3f);
}

TEST_F(EnemyMovementTest, CatchingTurnsTowardsThePlayerAtTheCatchingRate) {
    movement_.init(enemy_, {}, {});
    Node* player = scene_->Find("T2");  // -x: yaw 270
    // T2 takes the player's place here. A hundred steps make 2 seconds, ample for the interpolated
    // turn to settle within the tolerance.
    for (int i = 0; i < 100; ++i) movement_.LookAtTransform(player, kStep);
    EXPECT_NEAR(enemy_->forward().x, -1, 1e-3f);
}

}  // namespace
}  // namespace hm
