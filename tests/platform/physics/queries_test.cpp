// Ray casts, sphere casts and overlap queries against a small range of colliders: a wall on the
// obstacle layer, a ball, a pillar, a scaled box, a trigger head zone behind the wall, and two
// colliders that must not be seen (an inactive node, a disabled collider) in front of the wall.
#include <cmath>

#include "physics_fixture.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/screen.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/raycast_hit.hpp"
#include "platform/render/camera.hpp"

namespace hm::test {
namespace {

constexpr LayerMask kAll = Layers::kAll;
constexpr LayerMask kObstacle = Layers::Bit(10);
constexpr LayerMask kHeads = Layers::Bit(13);
constexpr float kInf = Physics::kInfinity;

// Compares each axis on its own, so a failure shows which component is off; `what` carries the
// name of the table row.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

class Queries : public PhysicsTest {
protected:
    // Runs again inside a test that needs an unchanged range for each of its cases, so it must
    // leave nothing behind from the previous scene that a query could see.
    void SetUp() override {
        PhysicsTest::SetUp();
        LoadFixture("queries.json");
    }
    // The node a ray straight ahead from `origin` hits first, or "" for none.
    std::string RayTarget(Vector3 origin, LayerMask mask = kAll, float* distance = nullptr) {
        RaycastHit hit;
        if (!Physics::Raycast(*scene, origin, Vector3::forward(), kInf, mask, hit)) return "";
        // Written only on a hit. After a miss the caller's variable keeps its old value, so
        // callers give it a start value or check the name first.
        if (distance) *distance = hit.distance;
        return hit.node()->name();
    }
};

struct RayCase {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    LayerMask mask;
    const char* target;  // "" for a miss
    // Measured in world units along the normalised direction, whatever the length of `direction`.
    float distance;
    Vector3 normal;
};

const RayCase kRayCases[] = {
    {"WallAheadPastHiddenAndDisabled", {0, 0, 0}, {0, 0, 1}, kInf, kAll, "Wall", 9.5f, {0, 0, -1}},
    {"DirectionNeedNotBeUnit", {0, 0, 0}, {0, 0, 7}, kInf, kAll, "Wall", 9.5f, {0, 0, -1}},
    {"TooShort", {0, 0, 0}, {0, 0, 1}, 9.4f, kAll, "", 0, {}},
    {"JustLongEnough", {0, 0, 0}, {0, 0, 1}, 9.5f, kAll, "Wall", 9.5f, {0, 0, -1}},
    {"MaskLeavesTheWallOutSoTheTriggerBehindIsSeen", {0, 0, 0}, {0, 0, 1}, kInf, ~kObstacle, "HeadZone", 19,
     {0, 0, -1}},
    {"MaskLeavesBothOut", {0, 0, 0}, {0, 0, 1}, kInf, ~(kObstacle | kHeads), "", 0, {}},
    {"EmptyMask", {0, 0, 0}, {0, 0, 1}, kInf, 0, "", 0, {}},
    {"StartingInsideTheWallDoesNotReportIt", {0, 0, 10}, {0, 0, 1}, kInf, kAll, "HeadZone", 9, {0, 0, -1}},
    {"Sphere", {5, 0, 0}, {0, 0, 1}, kInf, kAll, "Ball", 9, {0, 0, -1}},
    {"SphereOffCentreNormal", {5.3f, 0.4f, 0}, {0, 0, 1}, kInf, kAll, "Ball", 9.1339746f, {0.3f, 0.4f, -0.8660254f}},
    {"CapsuleSide", {-5, 0, 0}, {0, 0, 1}, kInf, kAll, "Pillar", 9.5f, {0, 0, -1}},
    {"CapsuleCapFromAbove", {-5, 5, 10}, {0, -1, 0}, kInf, kAll, "Pillar", 3.5f, {0, 1, 0}},
    {"ScaledBox", {10, 0, 0}, {0, 0, 1}, kInf, kAll, "Big", 9, {0, 0, -1}},
    {"WallSideFace", {-3, 0, 10}, {1, 0, 0}, kInf, kAll, "Wall", 1, {-1, 0, 0}},
    {"PassesBesideEverything", {0, 5, 0}, {0, 0, 1}, kInf, kAll, "", 0, {}},
    {"BackwardsFromTheWall", {0, 0, 9}, {0, 0, -1}, kInf, kAll, "", 0, {}},
    {"ZeroDirection", {0, 0, 0}, {0, 0, 0}, kInf, kAll, "", 0, {}},
};

TEST_F(Queries, RaycastReportsTheNearestColliderItEnters) {
    for (const RayCase& c : kRayCases) {
        RaycastHit hit;
        const bool found = Physics::Raycast(*scene, c.origin, c.direction, c.maxDistance, c.mask, hit);
        EXPECT_EQ(found, c.target[0] != '\0') << c.name;
        // The overload without a hit must give the same answer as the one that fills it in.
        EXPECT_EQ(Physics::Raycast(*scene, c.origin, c.direction, c.maxDistance, c.mask), found) << c.name;
        // EXPECT does not end the loop body, so a wrong result would otherwise go on to read a hit
        // that was never filled in, or compare one with an empty expectation.
        if (!found || c.target[0] == '\0') continue;
        EXPECT_EQ(hit.node()->name(), c.target) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.name;
        ExpectNear(hit.normal, c.normal, c.name);
        // The direction is normalised first: for (0, 0, 7) and distance 9.5 the point is z = 9.5,
        // not 66.5.
        ExpectNear(hit.point, c.origin + c.direction.normalized() * c.distance, c.name);
    }
}

// The distance and the point are deliberately different measures. A sphere of radius 0.5 meets the
// wall after its centre has moved 9, while the contact point lies on the face at z = 9.5.
struct SphereCase {
    const char* name;
    Vector3 origin;
    float radius;
    Vector3 direction;
    float maxDistance;
    LayerMask mask;
    const char* target;
    float distance;  // how far the centre moved
    Vector3 point;   // on the collider's surface
    Vector3 normal;
};

// In the wall-edge row the centre passes 0.3 outside the edge at x = 2, so a radius of 0.5 touches
// it sqrt(0.25 - 0.09) = 0.4 before z = 9.5, at 9.1. The normal runs from the edge to the centre:
// (0.3, 0, -0.4) / 0.5 = (0.6, 0, -0.8). In the overlap row the sphere starts only 0.3 from the
// face, so the wall is skipped and the head zone is met after 19 - 0.5 - 9.2 = 9.3. The bounce row
// relies on the same rule to leave a surface it already touches.
const SphereCase kSphereCases[] = {
    {"StopsOneRadiusShortOfTheWall", {0, 0, 0}, 0.5f, {0, 0, 1}, kInf, kAll, "Wall", 9, {0, 0, 9.5f}, {0, 0, -1}},
    {"TooShort", {0, 0, 0}, 0.5f, {0, 0, 1}, 8.9f, kAll, "", 0, {}, {}},
    {"WiderThanTheRayItTouchesTheWallEdge", {2.3f, 0, 0}, 0.5f, {0, 0, 1}, kInf, kAll, "Wall", 9.1f,
     {2, 0, 9.5f}, {0.6f, 0, -0.8f}},
    {"ARayThereMisses", {2.3f, 0, 0}, 0, {0, 0, 1}, kInf, kObstacle, "", 0, {}, {}},
    {"OverlappedAtTheStartIsNotReported", {0, 0, 9.2f}, 0.5f, {0, 0, 1}, kInf, kAll, "HeadZone", 9.3f,
     {0, 0, 19}, {0, 0, -1}},
    {"ABounceFromTheContactPointIgnoresTheWall", {0, 0, 9.5f}, 0.3f, {0, 0, -1}, kInf, kAll, "", 0, {}, {}},
    {"ObstacleMaskSeesTheWall", {0, 0, 0}, 0.5f, {0, 0, 1}, kInf, kObstacle, "Wall", 9, {0, 0, 9.5f}, {0, 0, -1}},
    {"Sphere", {5, 0, 0}, 0.5f, {0, 0, 1}, kInf, kAll, "Ball", 8.5f, {5, 0, 9}, {0, 0, -1}},
    {"Capsule", {-5, 0, 0}, 0.25f, {0, 0, 1}, kInf, kAll, "Pillar", 9.25f, {-5, 0, 9.5f}, {0, 0, -1}},
    {"WallLeftOutByMask", {0, 0, 0}, 0.5f, {0, 0, 1}, kInf, ~kObstacle, "HeadZone", 18.5f, {0, 0, 19}, {0, 0, -1}},
};

TEST_F(Queries, SphereCastReportsTheContactPointOnTheSurfaceAndItsNormal) {
    for (const SphereCase& c : kSphereCases) {
        RaycastHit hit;
        const bool found = Physics::SphereCast(*scene, c.origin, c.radius, c.direction, c.maxDistance, c.mask, hit);
        EXPECT_EQ(found, c.target[0] != '\0') << c.name;
        if (!found || c.target[0] == '\0') continue;
        EXPECT_EQ(hit.node()->name(), c.target) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.name;
        ExpectNear(hit.point, c.point, c.name);
        ExpectNear(hit.normal, c.normal, c.name);
    }
}

TEST_F(Queries, OverlapSphereListsTouchedCollidersNearestFirst) {
    struct Case {
        const char* name;
        Vector3 centre;
        float radius;
        LayerMask mask;
        std::vector<std::string> expected;
    };
    // Order is by distance from the centre to the collider's surface. From x = 3.5 the ball's
    // surface at x = 4 is 0.5 away and the wall's side at x = 2 is 1.5 away, so the ball comes
    // first. A centre inside a collider counts as distance 0, which is why a zero radius still
    // finds the ball. Touching is included: 8.5 + 1 just reaches the face at 9.5.
    const Case cases[] = {
        {"NearestFirstNotFileOrder", {3.5f, 0, 10}, 3, kAll, {"Ball", "Wall"}},
        {"ContainedCentreFirst", {4.5f, 0, 10}, 2.6f, kAll, {"Ball", "Wall"}},
        {"MaskFilters", {3.5f, 0, 10}, 3, kObstacle, {"Wall"}},
        {"TouchingExactlyCounts", {0, 0, 8.5f}, 1, kAll, {"Wall"}},
        {"JustShort", {0, 0, 8.4f}, 1, kAll, {}},
        {"InactiveAndDisabledAreNotListed", {0, 0, 5.5f}, 0.6f, kAll, {}},
        {"TriggersAreListed", {0, 0, 18}, 1.5f, kAll, {"HeadZone"}},
        {"ZeroRadiusInside", {5, 0, 10}, 0, kAll, {"Ball"}},
    };
    // Handed to each case without being cleared here, so a count that still included an earlier
    // case's colliders would fail.
    std::vector<Collider*> reused;
    for (const Case& c : cases) {
        std::vector<std::string> names;
        for (Collider* collider : Physics::OverlapSphere(*scene, c.centre, c.radius, c.mask))
            names.push_back(collider->node().name());
        EXPECT_EQ(names, c.expected) << c.name;
        EXPECT_EQ(Physics::OverlapSphere(*scene, c.centre, c.radius, c.mask, reused),
                  static_cast<int>(c.expected.size()))
            << c.name;
        EXPECT_EQ(Physics::CheckSphere(*scene, c.centre, c.radius, c.mask), !c.expected.empty()) << c.name;
    }
}

TEST_F(Queries, EqualDistancesKeepTheOrderTheCollidersWereEnabledIn) {
    // Both the wall's side (x = 2) and the ball's surface (x = 4) lie 1 from x = 3.
    std::vector<std::string> names;
    // The radius of 1.5 covers both surfaces, so both are listed and distance cannot decide
    // between them.
    for (Collider* c : Physics::OverlapSphere(*scene, {3, 0, 10}, 1.5f, kAll)) names.push_back(c->node().name());
    EXPECT_EQ(names, (std::vector<std::string>{"Wall", "Ball"}));
}

// Each change is followed by a query with no physics step between, so the query itself must bring
// the colliders up to date.
TEST_F(Queries, CollidersFollowTheirNodesAtOnce) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
        LayerMask mask;
        const char* target;
        float distance;
    };
    // The distances follow from the wall's centre at z = 10 and its size of 4 by 4 by 1. Moved to
    // z = 4, its face is at 3.5. Scaled or resized to a depth of 3, it reaches 1.5 forward, to
    // 8.5. Turned by 90 degrees, its half width of 2 faces the ray, giving 8. Where the wall drops
    // out, the head zone behind it at 19 is next.
    const Case cases[] = {
        {"Moved", [](Scene& s) { s.Find("Wall")->SetPosition({0, 0, 4}); }, kAll, "Wall", 3.5f},
        {"Scaled", [](Scene& s) { s.Find("Wall")->SetLocalScale({1, 1, 3}); }, kAll, "Wall", 8.5f},
        {"Turned", [](Scene& s) { s.Find("Wall")->SetRotation(Quaternion::Euler(0, 90, 0)); }, kAll, "Wall", 8},
        {"NodeDeactivated", [](Scene& s) { s.Find("Wall")->SetActive(false); }, kAll, "HeadZone", 19},
        {"ColliderDisabled", [](Scene& s) { s.Find("Wall")->GetComponent<BoxCollider>()->SetEnabled(false); }, kAll,
         "HeadZone", 19},
        {"DestroyedThisFrame", [](Scene& s) { s.Destroy(s.Find("Wall")); }, kAll, "HeadZone", 19},
        {"HiddenActivated", [](Scene& s) { s.Find("Hidden")->SetActive(true); }, kAll, "Hidden", 4.5f},
        {"SwitchedEnabled", [](Scene& s) { s.Find("Switched")->GetComponent<BoxCollider>()->SetEnabled(true); },
         kAll, "Switched", 5.5f},
        {"LayerChangedOutOfTheMask", [](Scene& s) { s.Find("Wall")->SetLayer(20); }, ~Layers::Bit(20), "HeadZone",
         19},
        {"ReparentedUnderAMovedNode",
         [](Scene& s) {
             Node* carrier = s.CreateNode("Carrier");
             carrier->SetPosition({0, 0, -8});
             // Passing false keeps the wall's local position, so it lands at -8 + 10 = 2 in the
             // world and its face at 1.5.
             s.Find("Wall")->SetParent(carrier, false);
         },
         kAll, "Carrier/Wall", 1.5f},
        {"AncestorMovedAfterAdoptingIt",
         [](Scene& s) {
             Node* carrier = s.CreateNode("Carrier");
             s.Find("Wall")->SetParent(carrier);
             // The wall is adopted before the carrier moves, so only the parent's transform
             // changes here. The wall must still follow it to z = 4, with its face at 3.5.
             carrier->SetPosition({0, 0, -6});
         },
         kAll, "Carrier/Wall", 3.5f},
        {"BoxResized", [](Scene& s) { s.Find("Wall")->GetComponent<BoxCollider>()->SetSize({4, 4, 3}); }, kAll,
         "Wall", 8.5f},
    };
    for (const Case& c : cases) {
        // Without a reload the changes would pile up, and a wall destroyed in one case would be
        // missing from the next. It also replaces `scene`, so node pointers from an earlier case
        // must not be kept.
        SetUp();  // a fresh range for each change
        // Shows that the wall is visible through this mask before the change, so a different
        // target afterwards is due to the change alone.
        ASSERT_EQ(RayTarget({0, 0, 0}, c.mask), "Wall") << c.name;
        c.change(*scene);
        float distance = 0;
        const std::string target = c.target;
        // RayTarget returns a bare node name, so the path is cut to its last part. With no slash,
        // rfind gives npos, and adding 1 wraps it to 0, which keeps the whole string.
        const std::string expectedName = target.substr(target.rfind('/') + 1);
        EXPECT_EQ(RayTarget({0, 0, 0}, c.mask, &distance), expectedName) << c.name;
        EXPECT_NEAR(distance, c.distance, 1e-3f) << c.name;
    }
}

// A sync reads only the colliders whose node moved: one that stood still for many steps
// is read again the moment it, or an ancestor, moves or changes layer.
TEST_F(Queries, ACollidersThatStoodStillForManyStepsFollowItsNextMove) {
    Node* carrier = scene->CreateNode("Carrier");
    // From here on the wall's path is "Carrier/Wall", and its world position also depends on the
    // carrier.
    Get("Wall").SetParent(carrier);
    Steps(30);
    ASSERT_EQ(RayTarget({0, 0, 0}), "Wall");
    // Only the ancestor moves; the wall's own local transform stays as it was. The face goes from
    // 9.5 to 3.5.
    carrier->SetPosition({0, 0, -6});
    float distance = 0;
    EXPECT_EQ(RayTarget({0, 0, 0}, kAll, &distance), "Wall");
    EXPECT_NEAR(distance, 3.5f, 1e-3f);
    Steps(30);
    // The wall does not move this time, so a refresh triggered by position alone would still
    // report it through a mask without layer 20.
    Get("Carrier/Wall").SetLayer(20);
    EXPECT_EQ(RayTarget({0, 0, 0}, ~Layers::Bit(20)), "HeadZone");
    // Position and layer both change before the next query, which must pick up the two together.
    carrier->SetPosition({0, 0, 0});
    Get("Carrier/Wall").SetLayer(0);
    EXPECT_EQ(RayTarget({0, 0, 0}, kAll, &distance), "Wall");
    EXPECT_NEAR(distance, 9.5f, 1e-3f);
}

// The eye is at z = -1, so the wall's face is 10.5 ahead of it. At that depth a ray 30 degrees
// upwards has climbed about 6, well over the wall's top at y = 2.
TEST_F(Queries, ARayFromTheCameraThroughTheScreenCentreMeetsWhatIsAhead) {
    // Set before any camera ray, because the pixel coordinates below are relative to this size:
    // (270, 480) is its centre.
    Screen::SetSize(540, 960);
    Node* eye = scene->CreateNode("Eye");
    eye->SetPosition({0, 0, -1});
    Camera* camera = eye->AddComponent<Camera>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::RaycastFromCamera(*camera, {270, 480}, kInf, kAll, hit));
    EXPECT_EQ(hit.node()->name(), "Wall");
    EXPECT_NEAR(hit.point.z, 9.5f, 1e-3f);
    EXPECT_NEAR(hit.distance, 10.5f - camera->nearClipPlane, 1e-3f) << "the ray starts on the near plane";
    EXPECT_FALSE(Physics::RaycastFromCamera(*camera, {270, 480}, kInf, Layers::Bit(20), hit));
    // The top edge of a 60 degree view looks 30 degrees up: over the 4-unit wall.
    EXPECT_FALSE(Physics::RaycastFromCamera(*camera, {270, 959}, kInf, kObstacle, hit));
}

TEST_F(Queries, QueriesOnASceneWithoutCollidersFindNothing) {
    // Replaces the range loaded by SetUp with a scene that has a node but no collider, so each
    // kind of query runs against an empty set.
    Load(R"({"nodes": [{"name": "Empty"}]})");
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(*scene, {0, 0, 0}, Vector3::forward(), kInf, kAll, hit));
    EXPECT_FALSE(Physics::SphereCast(*scene, {0, 0, 0}, 1, Vector3::forward(), kInf, kAll, hit));
    EXPECT_TRUE(Physics::OverlapSphere(*scene, {0, 0, 0}, 100, kAll).empty());
    EXPECT_FALSE(Physics::CheckSphere(*scene, {0, 0, 0}, 100, kAll));
}

}  // namespace
}  // namespace hm::test
