// The aim preview's three shapes against known geometry: where a straight aim stops, where a
// curved arc is cut, how a reflective chain bounces, and where a capped chain ends.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "platform/app/engine.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/line_renderer.hpp"
#include "projectile/player_aim_trajectory.hpp"

namespace hm {
namespace {

// Each layer is one bit, so a plane's layer can be tested against a mask with a plain AND. These
// values serve the plane world only; the scene fixture further down gets its masks from layer
// names.
constexpr LayerMask kObstacle = 1u << 10;
constexpr LayerMask kReflective = 1u << 11;
constexpr LayerMask kHittable = 1u << 9;

// Compares each component on its own with a non-fatal check, so one bad point reports each axis
// that is off. The default tolerance suits the exact plane answers; results from scene physics are
// mostly compared with a looser 1e-3.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

// A world of infinite planes, each on one layer: the answers are exact, so the shapes can be
// checked point by point. A plane faces along its normal; a sphere touches it from the front.
class PlaneWorld : public AimQueries {
public:
    struct Plane {
        // Must be unit length, because the queries below read Dot(normal, x) - offset directly as
        // a distance.
        Vector3 normal;  // unit
        float offset;    // the plane is Dot(normal, x) == offset
        LayerMask layer;
    };

    // Any point on the plane will do, since only its projection on the normal is kept. The normal
    // is not normalized here. With normal (0, 0, -1) and point (0, 0, 3) the offset is -3, so an
    // origin at z 0 has height 3 and lies in front.
    void Add(Vector3 normal, Vector3 pointOnPlane, LayerMask layer) {
        planes_.push_back({normal, Vector3::Dot(normal, pointOnPlane), layer});
    }

    // Returns the nearest matching plane. The limit applies to the travel of the sphere's centre,
    // while the returned point is the contact on the plane, up to one radius further on. An aim at
    // 45 degrees at a plane x = 4 with radius 0.1 travels 3.9 / 0.7071 = 5.52, stops with its
    // centre at (3.9, 1.5, 3.9) and reports (4, 1.5, 3.9).
    std::optional<AimHit> SphereCast(Vector3 origin, Vector3 direction, float radius, float maxDistance,
                                     LayerMask mask) const override {
        // Counted before any filtering, so casts that hit nothing are included in the total.
        ++sphereCasts;
        std::optional<AimHit> best;
        float bestDistance = maxDistance;
        for (const Plane& p : planes_) {
            if (!(p.layer & mask)) continue;
            const float height = Vector3::Dot(p.normal, origin) - p.offset;  // in front: positive
            // A cast that starts on a plane has height 0 and skips it. This lets a chain leave
            // from a contact point without meeting the same mirror again at distance zero.
            if (std::abs(height) <= radius) continue;  // overlapped at the origin: not reported
            // The sign factor makes approach positive when the sphere moves towards the plane from
            // either side. Parallel or receding motion gives zero or less and is dropped below,
            // which also keeps the division from dividing by zero.
            const float approach = -Vector3::Dot(p.normal, direction) * (height > 0 ? 1 : -1);
            if (approach <= 0) continue;
            const float distance = (std::abs(height) - radius) / approach;
            // A hit at exactly the limit counts, and of two planes at the same distance the one
            // added later wins.
            if (distance > bestDistance) continue;
            bestDistance = distance;
            // The normal is turned towards the origin, so a plane met from behind still reports a
            // normal that faces the caster.
            const Vector3 side = height > 0 ? p.normal : -p.normal;
            best = AimHit{origin + direction * distance - side * radius, side};
        }
        return best;
    }

    // Works from both sides of a plane, and exact contact counts as touching, the same boundary at
    // which SphereCast stops reporting a plane.
    bool OverlapAny(Vector3 center, float radius, LayerMask mask) const override {
        for (const Plane& p : planes_)
            if ((p.layer & mask) && std::abs(Vector3::Dot(p.normal, center) - p.offset) <= radius) return true;
        return false;
    }

    // Mutable because the queries are const; the capped chain test reads it to see how many casts
    // were spent.
    mutable int sphereCasts = 0;

private:
    std::vector<Plane> planes_;
};

class AimShapes : public ::testing::Test {
protected:
    AimShapes() {
        aim_.TrajectoryLength = 10;
        aim_.overlapCheckSize = 0.1f;
        aim_.reflective = kReflective;
        aim_.obstacle = kObstacle;
        aim_.hittable = kHittable;
        // For an aim along +Z from (0, 1.5, 0) these put the control point at z 8 - 3 = 5 and the
        // end point at z 8, moved 2 sideways. The numbers quoted in the arc tests follow from
        // this.
        aim_.curveSettings.amount = 2;
        aim_.curveSettings.vertexCount = 10;
        aim_.curveSettings.TrajectoryLength = 8;
        aim_.curveSettings.curvePoint = 3;
    }

    // The Bezier point of the curved shape at t, for an aim along +Z from `from`.
    Vector3 ArcPoint(Vector3 from, float t, float side) const {
        const CurveTrajectorySettigns& c = aim_.curveSettings;
        const Vector3 n{0, 0, 1};
        const Vector3 reach = from + n * c.TrajectoryLength;
        const Vector3 control = reach - n * c.curvePoint;
        const Vector3 end = reach + Vector3{side, 0, 0} * c.amount;
        // Quadratic Bezier weights: u*u, 2*t*u and t*t. At t = 0.4 the depth is 0.48 * 5 + 0.16 *
        // 8 = 3.68 and the sideways part is 0.16 * 2 = 0.32.
        const float u = 1 - t;
        return from * (u * u) + control * (2 * t * u) + end * (t * t);
    }

    PlayerAimTrajectory aim_;
    PlaneWorld world_;
    // The height is not zero, so a shape that dropped the shoot point's y would fail the point
    // checks.
    const Vector3 from_{0, 1.5f, 0};
};

// --- linear ----------------------------------------------------------------------------

TEST_F(AimShapes, ALinearAimIntoOpenSpaceEndsAtItsFullLengthAtTheShootPointsHeight) {
    // The direction (3, 4) has length 5 and becomes (0.6, 0.8), which puts the end at (6, 1.5, 8).
    std::vector<Vector3> path = aim_.LinearPath(from_, 3, 4, world_);  // not unit: normalized first
    ASSERT_EQ(path.size(), 2u);
    ExpectNear(path[0], from_);
    ExpectNear(path[1], from_ + Vector3{0.6f, 0, 0.8f} * 10);
}

// The wall at z 3 and the mirror at z 4 both stand before the target at z 6. The expected end is
// the contact point at 6, not the sphere's centre at 5.9.
TEST_F(AimShapes, ALinearAimEndsOnTheSurfaceOfTheFirstHittableThingAndIgnoresWallsAndMirrors) {
    world_.Add({0, 0, -1}, {0, 0, 3}, kObstacle);
    world_.Add({0, 0, -1}, {0, 0, 4}, kReflective);
    world_.Add({0, 0, -1}, {0, 0, 6}, kHittable);
    std::vector<Vector3> path = aim_.LinearPath(from_, 0, 1, world_);
    ASSERT_EQ(path.size(), 2u);
    ExpectNear(path[1], {0, 1.5f, 6});
}

// --- curved ----------------------------------------------------------------------------

TEST_F(AimShapes, AnUncutArcKeepsEveryVertexAndItsLastOneLiesShortOfTheEndPoint) {
    aim_.curveSettings.direction = TrajectoryCurveDirection::Right;
    std::vector<Vector3> path = aim_.CurvedPath(from_, 0, 1, world_);
    ASSERT_EQ(path.size(), 10u);
    // The parameter is k / 10, not k / 9, so ten vertices run from t = 0 to 0.9. The last one is
    // at x 1.62, z 7.38 rather than at the end point.
    for (int k = 0; k < 10; ++k) ExpectNear(path[k], ArcPoint(from_, k / 10.0f, +1));
    ExpectNear(path.back(), ArcPoint(from_, 0.9f, +1));
    EXPECT_LT(path.back().x, 2.0f) << "short of the end point (2, 1.5, 8)";
}

TEST_F(AimShapes, LeftAndRightArcsAreMirrorImagesAboutTheAimLine) {
    const float diagonal = std::sqrt(0.5f);
    aim_.curveSettings.direction = TrajectoryCurveDirection::Right;
    std::vector<Vector3> right = aim_.CurvedPath(from_, 1, 1, world_);
    aim_.curveSettings.direction = TrajectoryCurveDirection::Left;
    std::vector<Vector3> left = aim_.CurvedPath(from_, 1, 1, world_);
    ASSERT_EQ(right.size(), left.size());
    // The unit form of the aim (1, 1), needed so that the dot products below are true lengths
    // along the aim. What is left after subtracting that part is the sideways bend.
    const Vector3 aim{diagonal, 0, diagonal};
    for (std::size_t k = 0; k < right.size(); ++k) {
        const Vector3 r = right[k] - from_;
        const Vector3 l = left[k] - from_;
        // Mirroring about the aim line keeps the part along the aim and flips the rest.
        EXPECT_NEAR(Vector3::Dot(r, aim), Vector3::Dot(l, aim), 1e-4f) << k;
        ExpectNear(r - aim * Vector3::Dot(r, aim), -(l - aim * Vector3::Dot(l, aim)));
    }
    // Aiming at +X+Z, the right arc bends towards +X-Z: its side offset has a positive x.
    EXPECT_GT(right.back().x - right.back().z, 0.0f);
}

// The vertex that touches is kept as the last point, so a cut at t = 0.4 leaves the five vertices
// 0, 0.1, 0.2, 0.3 and 0.4. The one at 0.4 is 0.02 from the plane, inside the 0.1 check radius,
// while the one at 0.3 is 0.88 away.
TEST_F(AimShapes, AnArcIsCutAtTheFirstVertexThatTouchesAWallOrAMirror) {
    struct Case {
        const char* name;
        LayerMask layer;
    };
    for (Case c : {Case{"wall", kObstacle}, Case{"mirror", kReflective}}) {
        // A fresh world for each case, so the wall of the first cannot be what cuts the arc in the
        // second.
        PlaneWorld world;
        // Within reach of the vertex at t = 0.4 (z 3.68), past the one at t = 0.3 (z 2.82).
        world.Add({0, 0, -1}, {0, 0, 3.7f}, c.layer);
        std::vector<Vector3> path = aim_.CurvedPath(from_, 0, 1, world);
        ASSERT_EQ(path.size(), 5u) << c.name;
        // The direction is not set in this test, so the arc takes the default bend, towards
        // negative x.
        ExpectNear(path.back(), ArcPoint(from_, 0.4f, -1));
    }
}

TEST_F(AimShapes, AFileAskingForAnArcOfMillionsOfPointsIsRefused) {
    // Validate returns an optional problem, so false means the settings are accepted. The maximum
    // itself is accepted too, as the next check shows.
    EXPECT_FALSE(aim_.Validate()) << "ten points";
    aim_.curveSettings.vertexCount = PlayerAimTrajectory::kMaxCurveVertices;
    EXPECT_FALSE(aim_.Validate());
    aim_.curveSettings.vertexCount = 50000000;
    std::optional<AssetProblem> problem = aim_.Validate();
    // Fatal, because the lines below dereference the optional.
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->field, "curveSettings.vertexCount");
    EXPECT_NE(problem->message.find("50000000"), std::string::npos) << problem->message;
}

TEST_F(AimShapes, AnArcIgnoresCharactersAndIsASinglePointWhenItStartsTouchingAWall) {
    world_.Add({0, 0, -1}, {0, 0, 2}, kHittable);
    EXPECT_EQ(aim_.CurvedPath(from_, 0, 1, world_).size(), 10u) << "characters do not cut the arc";

    // The plane is 0.05 from the shoot point, within the 0.1 radius, so the very first vertex
    // touches it. That vertex is still kept, which leaves one point rather than an empty path.
    world_.Add({1, 0, 0}, {-0.05f, 0, 0}, kObstacle);  // the shoot point is inside its reach
    std::vector<Vector3> path = aim_.CurvedPath(from_, 0, 1, world_);
    ASSERT_EQ(path.size(), 1u);
    ExpectNear(path[0], from_);
}

// --- reflective --------------------------------------------------------------------------

TEST_F(AimShapes, AReflectiveAimStraightAtAWallEndsOnIt) {
    world_.Add({0, 0, -1}, {0, 0, 5}, kObstacle);
    std::vector<Vector3> path = aim_.ReflectivePath(from_, 0, 1, world_);
    ASSERT_EQ(path.size(), 2u);
    ExpectNear(path[1], {0, 1.5f, 5});
}

TEST_F(AimShapes, OneBounceThenOpenSpaceGivesThreePointsTheLastAFullLengthBeyondTheBounce) {
    // A mirror facing -X, met by an aim at 45 degrees.
    world_.Add({-1, 0, 0}, {4, 0, 0}, kReflective);
    std::vector<Vector3> path = aim_.ReflectivePath(from_, 1, 1, world_);
    ASSERT_EQ(path.size(), 3u);
    // The sphere's centre stops 0.1 short of the mirror; the contact point lies on it.
    ExpectNear(path[1], {4, 1.5f, 3.9f});
    const float diagonal = std::sqrt(0.5f);
    // The bounce flips only x. The new segment is a full 10 long although about 5.5 was already
    // used to reach the mirror.
    ExpectNear(path[2], path[1] + Vector3{-diagonal, 0, diagonal} * 10);
}

// The nearer mirror at z 3 does not matter once an obstacle lies within the segment: the wall
// takes precedence over any reflection.
TEST_F(AimShapes, AWallBehindAMirrorOnTheSameSegmentEndsTheChainWithoutABounce) {
    world_.Add({0, 0, -1}, {0, 0, 3}, kReflective);
    world_.Add({0, 0, -1}, {0, 0, 7}, kObstacle);
    std::vector<Vector3> path = aim_.ReflectivePath(from_, 0, 1, world_);
    ASSERT_EQ(path.size(), 2u);
    ExpectNear(path[1], {0, 1.5f, 7});
}

TEST_F(AimShapes, CharactersNeitherStopNorBendTheChain) {
    world_.Add({0, 0, -1}, {0, 0, 2}, kHittable);
    std::vector<Vector3> path = aim_.ReflectivePath(from_, 0, 1, world_);
    ASSERT_EQ(path.size(), 2u);
    ExpectNear(path[1], from_ + Vector3{0, 0, 10});
}

// The first bounce is at (3, 1.5, 2.9). From there the centre travels 6 along z to 8.9 and touches
// the second mirror at (-3, 1.5, 9). The two segments are about 4.1 and 8.5 long, more than 10
// together, so the length is not shared between them.
TEST_F(AimShapes, EachSegmentGetsTheFullLengthAndTheMirrorJustLeftIsNotMetAgain) {
    // Two mirrors at right angles: the aim bounces off both and leaves back the way it came.
    world_.Add({-1, 0, 0}, {3, 0, 0}, kReflective);
    world_.Add({0, 0, -1}, {0, 0, 9}, kReflective);
    std::vector<Vector3> path = aim_.ReflectivePath(from_, 1, 1, world_);
    ASSERT_EQ(path.size(), 4u);
    ExpectNear(path[1], {3, 1.5f, 2.9f});
    ExpectNear(path[2], {-3, 1.5f, 9});
    const float diagonal = std::sqrt(0.5f);
    ExpectNear(path[3], path[2] + Vector3{-diagonal, 0, -diagonal} * 10);
}

TEST_F(AimShapes, FacingMirrorsHitSquareOnEndTheChainOnAMirrorOnceTheBouncesAreUsedUp) {
    world_.Add({0, 0, -1}, {0, 0, 5}, kReflective);
    world_.Add({0, 0, 1}, {0, 0, -5}, kReflective);
    std::vector<Vector3> path = aim_.ReflectivePath(from_, 0, 1, world_);
    const int cap = PlayerAimTrajectory::kMaxReflectiveBounces;
    // With both mirrors square to the aim the chain would go on for ever without the cap. After
    // the allowed bounces one more segment is cast, and its end is added without another
    // reflection.
    ASSERT_EQ(static_cast<int>(path.size()), cap + 2) << "the shoot point, one per bounce, the end";
    for (std::size_t k = 1; k < path.size(); ++k) {
        const float expectedZ = (k % 2 == 1) ? 5.0f : -5.0f;
        ExpectNear(path[k], {0, 1.5f, expectedZ});
    }
    // The casts stop with the chain: two per segment, no more.
    EXPECT_EQ(world_.sphereCasts, 2 * (cap + 1));
}

// The start point is not appended by this method: the list gains only the hit at z 5 after the
// entry it already held. Callers that want a complete path must add the start themselves.
TEST_F(AimShapes, DetectReflectiveRaysAppendsToTheListItIsGivenAndReturnsIt) {
    world_.Add({0, 0, -1}, {0, 0, 5}, kObstacle);
    std::vector<Vector3> points{{9, 9, 9}};
    std::vector<Vector3>& result = aim_.DetectReflectiveRays(points, from_, {0, 0, 1}, world_);
    EXPECT_EQ(&result, &points);
    ASSERT_EQ(points.size(), 2u);
    ExpectNear(points[0], {9, 9, 9});
    ExpectNear(points[1], {0, 1.5f, 5});
}

// --- drawing into the line renderer, against a scene's physics ---------------------------

// A shoot point and a line renderer, with a wall ahead on +Z and mirrors on either side.
constexpr const char* kRange = R"({"nodes": [
  {"name": "Muzzle", "position": [0, 1.5, 0], "components": [{"component": "LineRenderer"}]},
  {"name": "Wall", "layer": "Obstacle", "position": [0, 1.5, 6],
   "components": [{"component": "BoxCollider", "size": [20, 4, 1]}]},
  {"name": "MirrorEast", "layer": "Reflective", "position": [3.5, 1.5, 0],
   "components": [{"component": "BoxCollider", "size": [1, 4, 8]}]},
  {"name": "MirrorWest", "layer": "Reflective", "position": [-3.5, 1.5, 0],
   "components": [{"component": "BoxCollider", "size": [1, 4, 8]}]}
]})";

class AimDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        SceneLoadResult r = LoadSceneText(kRange, "tests/aim_range.json");
        ASSERT_TRUE(r.scene) << r.error;
        scene_ = std::move(r.scene);
        // Done by hand because this fixture keeps the scene itself instead of passing it to the
        // scene manager.
        scene_->AwakeAll();
        muzzle_ = scene_->Find("Muzzle");
        line_ = muzzle_->GetComponent<LineRenderer>();
        aim_.TrajectoryLength = 20;
        aim_.overlapCheckSize = 0.1f;
        aim_.reflective = Layers::Mask({"Reflective"});
        aim_.obstacle = Layers::Mask({"Obstacle"});
        // Hittable is the obstacle layer here, so the linear shape ends on the wall although it
        // ignores its obstacle mask.
        aim_.hittable = Layers::Mask({"Obstacle"});
        // Filled by position, so reordering the fields of the settings would silently change this
        // arc. The 12 is the vertex count that the drawing test compares against.
        aim_.curveSettings = {TrajectoryCurveDirection::Right, 1, 12, 10, 4};
        aim_.Init(muzzle_, line_);
    }

    // Declared before the scene, so it is built first and destroyed after it.
    Engine engine_;
    std::unique_ptr<Scene> scene_;
    Node* muzzle_ = nullptr;
    LineRenderer* line_ = nullptr;
    PlayerAimTrajectory aim_;
};

TEST_F(AimDrawing, EachShapeRebuildsTheLineFromTheShootPoint) {
    aim_.type = TrajectoryType::Reflective;
    // The mirror's face is at x 3, and the centre stops at (2.9, 1.5, 1.45). On the way back the
    // line is at x -2.1 when it passes z 4, where the west mirror ends, so it misses that mirror
    // and reaches the wall's face at z 5.5.
    aim_.DrawTrajectory(1, 0.5f);  // bounces off the east mirror into the wall
    ASSERT_EQ(line_->positionCount(), 3);
    ExpectNear(line_->GetPosition(0), {0, 1.5f, 0});
    ExpectNear(line_->GetPosition(1), {3, 1.5f, 1.45f}, 1e-3f);
    EXPECT_NEAR(line_->GetPositions().back().z, 5.5f, 1e-3f) << "ends on the wall's face";

    aim_.type = TrajectoryType::Linear;
    aim_.DrawTrajectory(0, 1);
    ASSERT_EQ(line_->positionCount(), 2);
    ExpectNear(line_->GetPosition(1), {0, 1.5f, 5.5f}, 1e-3f);

    aim_.type = TrajectoryType::Curved;
    aim_.DrawTrajectory(0, 1);
    ASSERT_GT(line_->positionCount(), 1);
    ASSERT_LT(line_->positionCount(), 12) << "cut where the arc meets the wall";
    // The last vertex need only be within the 0.1 check radius of the wall's face, so it may lie
    // up to that much in front of it.
    EXPECT_GE(line_->GetPositions().back().z, 5.5f - 0.1f - 1e-3f);

    // A copy, so that the comparison below is with the points as they were before the next draw.
    const std::vector<Vector3> arc = line_->GetPositions();
    // A value that matches none of the shapes drawn above. The aim also changes to +X, so a redraw
    // would show up as different points.
    aim_.type = static_cast<TrajectoryType>(7);
    aim_.DrawTrajectory(1, 0);
    EXPECT_EQ(line_->GetPositions(), arc) << "an unknown shape leaves the line as it was";
}

TEST_F(AimDrawing, MirrorsFacingSquareOnGiveACappedChainThatEndsOnAMirror) {
    aim_.type = TrajectoryType::Reflective;
    aim_.DrawTrajectory(1, 0);
    const int cap = PlayerAimTrajectory::kMaxReflectiveBounces;
    ASSERT_EQ(line_->positionCount(), cap + 2);
    // The absolute value is used because the side on which the chain ends depends on whether the
    // cap is odd or even.
    EXPECT_NEAR(std::abs(line_->GetPositions().back().x), 3.0f, 1e-3f);
}

TEST_F(AimDrawing, HidingEmptiesTheLineAndDrawingWithoutInitDoesNothing) {
    aim_.type = TrajectoryType::Linear;
    aim_.DrawTrajectory(0, 1);
    aim_.HideTrajectory();
    EXPECT_EQ(line_->positionCount(), 0);
    aim_.HideTrajectory();
    EXPECT_EQ(line_->positionCount(), 0);

    // Without Init there is no shoot point or line renderer, and the overload that takes no query
    // object must return the list as it got it.
    PlayerAimTrajectory bare;
    bare.DrawTrajectory(0, 1);
    bare.HideTrajectory();
    std::vector<Vector3> points;
    EXPECT_TRUE(bare.DetectReflectiveRays(points, {}, {0, 0, 1}).empty());
}

TEST_F(AimDrawing, ARemovedShootPointOrLineRendererDrawsNothing) {
    aim_.type = TrajectoryType::Linear;
    aim_.DrawTrajectory(0, 1);
    scene_->Destroy(muzzle_);
    // Destroy alone only marks the node; the flush carries it out. After it the fixture's raw
    // pointers must not be used, so the checks go through the references held by the aim, which
    // then test as false.
    scene_->FlushDestroyed();
    aim_.DrawTrajectory(0, 1);
    aim_.HideTrajectory();
    EXPECT_FALSE(aim_.shootPoint);
    EXPECT_FALSE(aim_.lineRenderer);
}

}  // namespace
}  // namespace hm
