// Aiming along a preview fan: the aim leads a walking guard so that the bullet meets the head
// where the head will be, falls between the fan's whole degrees, and gives up on a guard that
// is dead or that no path reaches.
#include <gtest/gtest.h>

#include <cmath>

#include "solver/aim_fan.hpp"

namespace hm::solver {
namespace {

constexpr float kPathLength = 20;

// A fan of straight paths from the origin, 20 m long, one per degree.
RunResult OpenGround() {
    RunResult probe;
    probe.fans.assign(kShotShapeCount, {});
    for (int step = 0; step < 360; ++step) {
        const double radians = step * M_PI / 180.0;
        probe.fans[0].push_back({0, 0, static_cast<float>(kPathLength * std::cos(radians)),
                                 static_cast<float>(kPathLength * std::sin(radians))});
    }
    return probe;
}

// A guard walking along +x at z = 10 from x = -5, `metresPerFrame` a frame, for 600 frames.
std::vector<float> WalkingGuard(float metresPerFrame, float z = 10) {
    std::vector<float> track;
    for (int frame = 0; frame < 600; ++frame) track.insert(track.end(), {-5 + metresPerFrame * frame, 1.7f, z});
    return track;
}

TEST(AimFan, LeadsAWalkingGuardToWhereItsHeadWillBe) {
    RunResult probe = OpenGround();
    probe.guardHeads = {WalkingGuard(0.05f)};
    Shot shot;
    const long release = 30;
    ASSERT_TRUE(AimAlongFan(probe, {0}, release, shot));
    const double radians = shot.angleDegrees * M_PI / 180.0;
    // Where the bullet crosses the guard's line, and where the guard is by then.
    const double flight = 10 / std::sin(radians) / kBulletMetresPerFrame;
    const double crossing = 10 / std::tan(radians);
    const double guard = -5 + 0.05 * (release + flight);
    EXPECT_NEAR(crossing, guard, 0.15) << shot.angleDegrees << "°";
    EXPECT_NE(shot.angleDegrees, std::round(shot.angleDegrees)) << "an aim between the degrees";

    Shot still;
    probe.guardHeads = {WalkingGuard(0)};
    ASSERT_TRUE(AimAlongFan(probe, {0}, release, still));
    EXPECT_GT(still.angleDegrees, shot.angleDegrees) << "a guard walking to the right is aimed ahead, to its right";
}

TEST(AimFan, GivesUpOnAGuardItCannotMeet) {
    RunResult probe = OpenGround();
    std::vector<float> dead = WalkingGuard(0.05f);
    for (std::size_t i = 0; i < dead.size(); ++i) dead[i] = NAN;
    probe.guardHeads = {dead, WalkingGuard(0.05f, kPathLength + 5)};
    Shot shot;
    shot.angleDegrees = 42;
    EXPECT_FALSE(AimAlongFan(probe, {0}, 30, shot)) << "dead";
    EXPECT_FALSE(AimAlongFan(probe, {1}, 30, shot)) << "beyond every path";
    EXPECT_FALSE(AimAlongFan(probe, {0, 1, 2}, 30, shot)) << "no such guard";
    EXPECT_EQ(shot.angleDegrees, 42);
    shot.shape = ShotShape::Bounce;  // the probe drew no bounces
    probe.guardHeads = {WalkingGuard(0.05f)};
    EXPECT_FALSE(AimAlongFan(probe, {0}, 30, shot));
}

}  // namespace
}  // namespace hm::solver
