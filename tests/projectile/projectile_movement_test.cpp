// A bullet's flight along its path: steps of speed × time that land exactly on every point,
// arrival at the last point, freezing after a contact, and paths too short to fly.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/app/engine.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "projectile/projectile_movement.hpp"

namespace hm {
namespace {

// Checks each axis on its own, so a failure names the component that is off. The default tolerance
// suits one or two steps; a caller that adds up many float steps passes a wider one.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

// The three speeds differ, so a flight that used the speed of another path kind would end up at a
// different distance. engine_ is the first member, so it exists before the constructor body
// activates a scene and is destroyed after the other members.
class ProjectileFlight : public ::testing::Test {
protected:
    ProjectileFlight() {
        // The scene's ownership passes to Activate here, so scene_ and bullet_ are plain pointers
        // that the fixture must not delete.
        scene_ = SceneManager::Activate(std::make_unique<Scene>("flight"));
        bullet_ = scene_->CreateNode("Bullet");
        movement_.linearSpeed = 20;
        movement_.reflectiveSpeed = 10;
        movement_.curvedSpeed = 5;
    }

    // Init is given no node, so the bullet has to be put on the first point by hand. That point is
    // read before the path is moved away, and an empty path leaves the bullet where it was.
    void Launch(TrajectoryType type, std::vector<Vector3> path) {
        if (!path.empty()) bullet_->SetPosition(path.front());
        movement_.Init(type, std::move(path));
    }

    // Steps until arrival (or the limit); the number of steps taken.
    int FlyToTheEnd(float delta, int limit = 10000) {
        int steps = 0;
        // The limit ends the loop for a movement that never arrives, so such a fault shows up as a
        // failed expectation and not as a hanging test.
        while (!movement_.ReachedToTargetPoint() && steps < limit) {
            movement_.MoveProjectile(*bullet_, delta);
            ++steps;
        }
        return steps;
    }

    Engine engine_;
    Scene* scene_ = nullptr;
    Node* bullet_ = nullptr;
    ProjectileMovement movement_;
};

TEST_F(ProjectileFlight, ALinearPathOfTenUnitsAtTwentyPerSecondArrivesOnTheTwentyFifthStep) {
    // One step covers 20 × 0.02 = 0.4, so ten units take 10 / 0.4 = 25 steps, and after 24 of them
    // the bullet is at z 9.6.
    Launch(TrajectoryType::Linear, {{0, 1.7f, 0}, {0, 1.7f, 10}});
    // Point 0 is where the flight starts, so the first point to head for is number 1.
    EXPECT_EQ(movement_.targetIndex(), 1);
    for (int step = 1; step <= 24; ++step) {
        movement_.MoveProjectile(*bullet_, 0.02f);
        ASSERT_FALSE(movement_.ReachedToTargetPoint()) << "step " << step;
    }
    // Twenty-four additions of 0.4 in float gather rounding, hence a tolerance ten times the
    // default.
    ExpectNear(bullet_->position(), {0, 1.7f, 9.6f}, 1e-3f);
    movement_.MoveProjectile(*bullet_, 0.02f);
    EXPECT_TRUE(movement_.ReachedToTargetPoint());
    EXPECT_TRUE(SamePoint(bullet_->position(), {0, 1.7f, 10})) << "on the point, to within the arrival distance";
    EXPECT_EQ(movement_.targetIndex(), 1) << "a linear path never advances its index";
}

TEST_F(ProjectileFlight, TheSpeedFollowsThePathKind) {
    struct Case {
        TrajectoryType type;
        float expectedZ;  // after one step of 0.1 s
    };
    // In 0.1 s the speeds 20, 10 and 5 give 2, 1 and 0.5 units. The end at z 50 is far out of
    // reach, so arrival cannot shorten a step. The same movement object is launched again for each
    // kind, so Init also has to restart it.
    for (Case c : {Case{TrajectoryType::Linear, 2}, Case{TrajectoryType::Reflective, 1}, Case{TrajectoryType::Curved, 0.5f}}) {
        Launch(c.type, {{0, 0, 0}, {0, 0, 50}});
        movement_.MoveProjectile(*bullet_, 0.1f);
        ExpectNear(bullet_->position(), {0, 0, c.expectedZ});
    }
}

TEST_F(ProjectileFlight, CornersAreFlownExactlyAndArrivingAtOneOnlyAdvancesTheIndex) {
    // Three legs of 1.05 each. The length is no multiple of the 0.2 step, so a step that was not
    // cut short at a corner would overshoot it and show.
    const std::vector<Vector3> path{{0, 0, 0}, {0, 0, 1.05f}, {1.05f, 0, 1.05f}, {1.05f, 0, 0}};
    for (TrajectoryType type : {TrajectoryType::Reflective, TrajectoryType::Curved}) {
        Launch(type, path);
        // The time step makes up for the speed: 10 × 0.02 and 5 × 0.04 are both 0.2, so the same
        // step counts hold for both kinds.
        const float delta = type == TrajectoryType::Reflective ? 0.02f : 0.04f;  // 0.2 a step
        std::vector<int> stepsAtCorner;
        int steps = 0;
        while (!movement_.ReachedToTargetPoint() && steps < 100) {
            // Read before the step, because a landing moves the index on: the old value names the
            // point just reached. Arrival at the last point leaves the index at 3, so only the two
            // corners are recorded.
            const int before = movement_.targetIndex();
            movement_.MoveProjectile(*bullet_, delta);
            ++steps;
            if (movement_.targetIndex() != before) {
                // The step that lands on a corner ends there: the index advances, nothing more.
                EXPECT_TRUE(SamePoint(bullet_->position(), path[static_cast<std::size_t>(before)]));
                EXPECT_FALSE(movement_.ReachedToTargetPoint());
                EXPECT_EQ(movement_.targetIndex(), before + 1);
                stepsAtCorner.push_back(steps);
            }
            // Never past the segment being flown.
            const Vector3 p = bullet_->position();
            // The small slack takes up float rounding without hiding a real overshoot, which could
            // be as large as 0.15 (six steps of 0.2 against 1.05).
            EXPECT_GE(p.x, -1e-5f);
            EXPECT_LE(p.x, 1.05f + 1e-5f);
            EXPECT_LE(p.z, 1.05f + 1e-5f);
        }
        // 1.05 is five full steps and a short sixth one per segment.
        EXPECT_EQ(stepsAtCorner, (std::vector<int>{6, 12}));
        // Three legs of six steps each; the last six end at the final point, where the flight is
        // over and the index stays.
        EXPECT_EQ(steps, 18);
        EXPECT_TRUE(movement_.ReachedToTargetPoint());
        EXPECT_TRUE(SamePoint(bullet_->position(), path.back()));
        EXPECT_EQ(movement_.targetIndex(), 3);
    }
}

TEST_F(ProjectileFlight, TheBulletFacesThePointItHeadsForAndRestsWithAZeroDirection) {
    Launch(TrajectoryType::Reflective, {{0, 0, 0}, {3, 0, 0}, {3, 0, 4}});
    // This step covers 10 × 0.1 = 1 of the first leg's 3 units, so the bullet is still heading
    // along +X.
    movement_.MoveProjectile(*bullet_, 0.1f);
    ExpectNear(movement_.MoveDirection(), {1, 0, 0});
    ExpectNear(bullet_->forward(), {1, 0, 0});
    FlyToTheEnd(0.1f);
    ExpectNear(bullet_->forward(), {0, 0, 1});
    const Quaternion facing = bullet_->rotation();
    // One more step after arrival: the direction drops to zero, while position and rotation must
    // stay exactly as they were.
    movement_.MoveProjectile(*bullet_, 0.1f);
    EXPECT_EQ(movement_.MoveDirection(), Vector3::zero());
    EXPECT_EQ(bullet_->rotation(), facing) << "a zero direction turns nothing";
    EXPECT_EQ(bullet_->position(), (Vector3{3, 0, 4}));
}

TEST_F(ProjectileFlight, AStoppedBulletNeitherMovesNorTurnsAndKeepsItsLastDirection) {
    // The renderer sits on a child and the body on the bullet itself, so Stop has to look below
    // the node it is given to hide the mesh.
    Node* mesh = scene_->CreateNode("Mesh", bullet_);
    auto* renderer = mesh->AddComponent<MeshRenderer>();
    auto* body = bullet_->AddComponent<Rigidbody>();
    Launch(TrajectoryType::Linear, {{0, 0, 0}, {0, 0, 10}});
    // Without this step there would be no direction for the stopped bullet to keep.
    movement_.MoveProjectile(*bullet_, 0.1f);
    movement_.Stop(*bullet_);
    EXPECT_FALSE(movement_.canMove());
    EXPECT_FALSE(renderer->enabled());
    EXPECT_TRUE(body->isKinematic());

    const Vector3 at = bullet_->position();
    // Turned by hand away from the flight direction, so a stopped movement that still faced the
    // bullet forward would undo the 45 degrees and be noticed.
    bullet_->SetRotation(Quaternion::Euler(0, 45, 0));
    movement_.MoveProjectile(*bullet_, 0.1f);
    EXPECT_EQ(bullet_->position(), at);
    EXPECT_EQ(bullet_->rotation(), Quaternion::Euler(0, 45, 0));
    ExpectNear(movement_.MoveDirection(), {0, 0, 1});
}

TEST_F(ProjectileFlight, ADisabledBulletIsRemovedAfterItsDelay) {
    bullet_->AddComponent<Rigidbody>();
    movement_.collideObsDestroyAfter = 0.4f;
    Launch(TrajectoryType::Linear, {{0, 0, 0}, {0, 0, 10}});
    movement_.Disable(*bullet_);
    EXPECT_FALSE(movement_.canMove());
    // A Ref tests false once its node is gone, which the raw bullet_ cannot tell; after the
    // removal bullet_ must not be used.
    Ref<Node> bullet(bullet_);
    // Three frames make 0.3 s, short of the 0.4 s delay. Two more make 0.5 s, clearly past it, so
    // rounding around 0.4 does not decide the result.
    engine_.RunFrames(3, 0.1f);
    EXPECT_TRUE(bullet) << "must not be gone before 0.4 s";
    engine_.RunFrames(2, 0.1f);
    EXPECT_FALSE(bullet);
}

TEST_F(ProjectileFlight, PathsTooShortToFlyRestInPlaceAndReportArrival) {
    struct Case {
        const char* name;
        TrajectoryType type;
        std::vector<Vector3> path;
    };
    // The last case has two good points six units apart, so it is the kind alone that keeps the
    // bullet from flying.
    const std::vector<Case> cases{
        {"empty linear", TrajectoryType::Linear, {}},
        {"one-point curved", TrajectoryType::Curved, {{1, 2, 3}}},
        {"one-point reflective", TrajectoryType::Reflective, {{1, 2, 3}}},
        {"a kind of path outside the three", static_cast<TrajectoryType>(7), {{1, 2, 3}, {1, 2, 9}}},
    };
    for (const Case& c : cases) {
        bullet_->SetPosition({1, 2, 3});
        movement_.Init(c.type, c.path);
        // Arrival and direction are asked after one step, so the step itself must cope with a
        // missing target point and leave the position exactly unchanged.
        movement_.MoveProjectile(*bullet_, 0.02f);
        EXPECT_TRUE(movement_.ReachedToTargetPoint()) << c.name;
        EXPECT_EQ(movement_.MoveDirection(), Vector3::zero()) << c.name;
        EXPECT_EQ(bullet_->position(), (Vector3{1, 2, 3})) << c.name;
    }
}

TEST_F(ProjectileFlight, EveryProjectileFliesItsOwnCopyWithTheSharedSpeeds) {
    Launch(TrajectoryType::Linear, {{0, 0, 0}, {0, 0, 10}});
    std::unique_ptr<ProjectileMovement> copy = CloneAs(movement_);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->linearSpeed, 20);
    // The copy gets another kind and another path, then flies and stops. The checks on the
    // original show that none of this state is shared; its direction is still zero because it
    // never took a step itself.
    copy->Init(TrajectoryType::Curved, {{0, 0, 0}, {5, 0, 0}});
    Node* other = scene_->CreateNode("Other");
    copy->MoveProjectile(*other, 0.1f);
    copy->Stop(*other);
    EXPECT_TRUE(movement_.canMove());
    EXPECT_EQ(movement_.movementType(), TrajectoryType::Linear);
    EXPECT_EQ(movement_.pathPositions().size(), 2u);
    EXPECT_EQ(movement_.MoveDirection(), Vector3::zero());
}

}  // namespace
}  // namespace hm
