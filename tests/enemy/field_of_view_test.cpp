// The view cone: the fan's geometry against plain walls (rays, edges, the cut-away offset),
// and the search and the mesh of a FieldOfView in a small physics scene (the strict half
// angle, a target behind a wall, the first search one period after creation, searches
// switched off, buffers reused).
#include "enemy/field_of_view.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "enemy/enemy_field_of_view.hpp"
#include "enemy/view_cone.hpp"
#include "platform/app/engine.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/frame_paths.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/procedural_mesh.hpp"
#include "platform/render/render_settings.hpp"

namespace hm {
namespace {

// Walls as rectangles seen from above (x, z), as tall as the world; no targets.
class PlainWalls : public SightQueries {
public:
    // Extents on the ground plane, with each min no greater than its max. A ray parallel to a side
    // is tested directly against lo and hi, so a swapped pair would reject every such ray.
    struct Wall {
        float minX, maxX, minZ, maxZ;
    };
    std::vector<Wall> walls;
    // Counts every cast since construction and is never reset. It is mutable because Raycast is
    // const.
    mutable int rays = 0;

    // Works by slabs: on each axis the ray lies between the wall's two sides over an interval of
    // distances, and the wall is hit where the x and z intervals overlap. From the origin along
    // +z, a wall with z from 5 to 5.01 gives 5 to 5.01, so the distance is 5. Height and layer
    // mask play no part.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask, SightHit& hit) const override {
        ++rays;
        float best = std::numeric_limits<float>::infinity();
        for (const Wall& w : walls) {
            // Starting at 0 leaves out walls behind the origin, whose far side gives a negative
            // tMax. An origin inside a wall gives a hit at distance 0.
            float tMin = 0, tMax = maxDistance;
            bool missed = false;
            for (auto [o, d, lo, hi] : {std::tuple{origin.x, direction.x, w.minX, w.maxX},
                                        std::tuple{origin.z, direction.z, w.minZ, w.maxZ}}) {
                // Dividing by a direction component near zero would give infinities or NaN. A
                // parallel ray either lies outside the slab and misses, or lies inside it and gets
                // no limit from this axis.
                if (std::fabs(d) < 1e-9f) {
                    if (o < lo || o > hi) missed = true;
                    continue;
                }
                float t0 = (lo - o) / d, t1 = (hi - o) / d;
                // With a negative direction the high side is reached first, so the two distances
                // are put in order before they narrow the interval.
                if (t0 > t1) std::swap(t0, t1);
                tMin = std::max(tMin, t0);
                tMax = std::min(tMax, t1);
            }
            // Keeps the nearest wall whatever the order of the list. Touching a corner, where tMin
            // equals tMax, counts as a hit.
            if (!missed && tMin <= tMax && tMin < best) best = tMin;
        }
        // With no wall crossed, best is still infinite and fails against a finite maxDistance. A
        // miss leaves hit as the caller passed it.
        if (!(best <= maxDistance)) return false;
        hit.distance = best;
        hit.point = origin + direction * best;
        return true;
    }
    void OverlapSphere(Vector3, float, LayerMask, std::vector<Node*>& nodes) const override { nodes.clear(); }
};

// One ray per degree over 90°, so 90 steps and 91 rays before edges are refined. It returns by
// value, so a test can change its own copy.
ViewConeShape Cone90() {
    ViewConeShape cone;
    cone.origin = {0, 0.5f, 0};
    cone.yaw = 0;
    cone.viewRadius = 10;
    cone.viewAngle = 90;
    cone.meshResolution = 1;
    cone.edgeResolveIterations = 4;
    cone.edgeDstThreshold = 0.5f;
    return cone;
}

TEST(ViewConeGeometry, ANinetyDegreeConeInAnEmptyRoomCastsNinetyOneRaysAndHasNinetyOneOuterPoints) {
    PlainWalls room;
    room.walls = {{-20, 20, 15, 16}};  // beyond the radius
    std::vector<Vector3> outline;
    // Both borders of the cone are cast, hence one ray more than there are steps. With nothing in
    // reach no neighbouring rays differ, so no bisection adds to the count.
    EXPECT_EQ(TraceViewOutline(room, Cone90(), outline), 91);
    EXPECT_EQ(room.rays, 91);
    ASSERT_EQ(outline.size(), 91u);
    // Yaw 0 looks along +z and angles grow towards +x, so the first ray at -45° ends at x = -10 ·
    // sin 45°, about -7.07.
    EXPECT_NEAR(outline.front().x, -10 * std::sqrt(0.5f), 1e-4f) << "left edge at -45°";
    EXPECT_NEAR(outline[45].z, 10, 1e-4f) << "straight ahead";
    EXPECT_NEAR(outline.back().x, 10 * std::sqrt(0.5f), 1e-4f);
    // Measured from the raised origin, so this also checks that the outline stays at eye height: a
    // point dropped to the ground would be √(100 + 0.25), about 10.012, away and fail.
    for (const Vector3& p : outline) EXPECT_NEAR((p - Cone90().origin).magnitude(), 10, 1e-4f);
}

TEST(ViewConeGeometry, TheStepCountRoundsHalfwayToEven) {
    EXPECT_EQ(ViewSteps(90, 1), 90);
    // Rounding halves up would give 91 here; the tie goes to the even 90.
    EXPECT_EQ(ViewSteps(90.5f, 1), 90);
    // The even neighbour of 91.5 is the upper one, so this case catches truncation, which would
    // give 91.
    EXPECT_EQ(ViewSteps(91.5f, 1), 92);
    EXPECT_EQ(ViewSteps(45, 0.5f), 22) << "22.5 goes to the even 22";
    EXPECT_EQ(ViewSteps(0, 1), 0);
}

TEST(ViewConeGeometry, AnEdgeBetweenAWallAndOpenSpaceIsFoundByBisection) {
    PlainWalls room;
    // A wall ahead whose left end is at x = 2.3, 5 ahead: rays right of about 24.7° hit it.
    room.walls = {{2.3f, 20, 5, 5.01f}};
    ViewConeShape cone = Cone90();
    std::vector<Vector3> outline;
    const int rays = TraceViewOutline(room, cone, outline);
    // Halving the gap between 24° and 25° tries 24.5° (open), 24.75° (wall), 24.625° (open) and
    // 24.6875° (wall), one ray each. That leaves the edge enclosed within 1/16 of a degree.
    EXPECT_EQ(rays, 91 + 4) << "one edge, four bisection steps";
    ASSERT_EQ(outline.size(), 93u) << "both sides of the edge were found";
    // The edge lies between the rays at 24° and 25° (indices 69 and 70 of the plain fan).
    const Vector3 open = outline[70];   // the last open point found
    // The two edge points go in between the fan's 24° point at index 69 and its 25° point, which
    // moves from index 70 to 72.
    const Vector3 walled = outline[71];  // the first point found on the wall
    EXPECT_NEAR((open - cone.origin).magnitude(), 10, 1e-3f) << "open space reaches the radius";
    // The tolerance is needed because a ray just left of the front corner can still strike the
    // wall's end face. At 24.6875° it enters at x = 2.3, about 5.003 ahead.
    EXPECT_NEAR(walled.z, 5, 0.02f) << "on the wall";
    EXPECT_NEAR(walled.x, 2.3f, 0.1f) << "next to its end";
    const float openAngle = std::atan2(open.x, open.z) / kDeg2Rad;
    EXPECT_GT(openAngle, 24);
    EXPECT_LT(openAngle, 24.8f);
}

TEST(ViewConeGeometry, TwoRaysHittingSurfacesAtDifferentDistancesMakeAnEdgeAndZeroEdgePointsAreLeftOut) {
    PlainWalls room;
    // The ray at 0° stops on the near wall at 3, while the one at 1° is already at x = 0.052 there
    // and goes on to 7. That gap of 4 exceeds the threshold of 0.5. Along either wall alone,
    // neighbouring rays differ by less than 0.2, so the seam is the only edge.
    room.walls = {{-20, 0.01f, 3, 4}, {0.01f, 20, 7, 8}};
    ViewConeShape cone = Cone90();
    cone.edgeResolveIterations = 0;
    std::vector<Vector3> outline;
    EXPECT_EQ(TraceViewOutline(room, cone, outline), 91);
    EXPECT_EQ(outline.size(), 91u) << "without bisection both edge points stay zero and are not added";
    cone.edgeResolveIterations = 3;
    // Three bisection steps add three rays, but the outline grows only by the two points that
    // enclose the seam.
    EXPECT_EQ(TraceViewOutline(room, cone, outline), 94);
    EXPECT_EQ(outline.size(), 93u);
}

// --- the component in a scene --------------------------------------------------------------

constexpr float kFrame = 1.0f / 50;

// Load must come first in each test, or scene_ and fov_ are still null. Tests that change a global
// setting rely on TearDown to put it back.
class FieldOfViewTest : public ::testing::Test {
protected:
    // An eye at (0, 0.5, 0) looking along +z; a player target at (0, 0, 6); a wall far away.
    void Load(const std::string& extra = "") {
        // The extra text is pasted inside the nodes array after the player, so it has to begin
        // with a comma. The resolution of 3 given here differs from the value the component sets
        // on creation, which lets a test tell the two apart.
        SceneLoadResult load = LoadSceneText(R"({"nodes": [
          {"name": "Eye", "position": [0, 0.5, 0], "components": [
            {"component": "FieldOfView", "viewRadius": 10, "viewAngle": 90, "targetMask": ["Player", "Ragdoll"],
             "obstacleMask": ["Obstacle"], "edgeResolveIterations": 4, "edgeDstThreshold": 0.5, "meshResolution": 3,
             "viewMeshFilter": "Eye"},
            {"component": "MeshFilter", "primitive": 6}, {"component": "MeshRenderer"}]},
          {"name": "Player", "layer": "Player", "position": [0, 0, 6], "components": [
            {"component": "CapsuleCollider", "isTrigger": true, "radius": 0.3, "height": 1.8}]})" +
                                                 extra + R"(]})", "fov.json");
        // A failed ASSERT returns from Load only; the test body that called it still goes on.
        ASSERT_TRUE(load.scene) << load.error;
        scene_ = SceneManager::Activate(std::move(load.scene));
        // This frame already moves the clock by 0.02 s, which the timed tests have to count.
        engine_.Frame(kFrame);
        fov_ = scene_->Find("Eye")->GetComponent<FieldOfView>();
        ASSERT_NE(fov_, nullptr);
        // Every report becomes its own list, even an empty one, so the size of reports_ counts
        // reports and not targets. Anything reported during the frame above is not recorded.
        fov_->callBackWhenTargetFound.Add([this](const std::vector<Ref<Node>>& found) {
            reports_.emplace_back();
            for (const Ref<Node>& n : found) reports_.back().push_back(n.Get());
        });
    }
    // The frames are drawn, as in a window, so the cone's mesh is built; a test of a headless
    // run switches that off.
    void SetUp() override { RenderSettings::SetFramesDrawn(true); }
    // The drawing flag and the lean flag are static and outlive a test, so they are put back for
    // whichever test runs next. The scene is shut down here, while engine_ still exists.
    void TearDown() override {
        SceneManager::Shutdown();
        RenderSettings::SetFramesDrawn(false);
        FramePaths::SetLean(true);
    }
    // Rounds to the nearest whole frame. Truncation could lose a frame when a quotient such as
    // 0.16 / 0.02 comes out just under 8.
    void Seconds(float seconds) { engine_.RunFrames(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }
    // Searches at once, without waiting for the period. Clearing first keeps reports from earlier
    // frames out of the result, and an empty result means either no report or a report without
    // targets.
    std::vector<Node*> Search() {
        reports_.clear();
        fov_->FindVisibleTargets();
        return reports_.empty() ? std::vector<Node*>{} : reports_.back();
    }

    Engine engine_;
    Scene* scene_ = nullptr;
    FieldOfView* fov_ = nullptr;
    std::vector<std::vector<Node*>> reports_;
};

TEST_F(FieldOfViewTest, CreationSetsTheResolutionToOneAndGivesTheFilterTheViewMesh) {
    Load();
    // The scene text asked for 3, so creation overrides the authored value.
    EXPECT_EQ(fov_->meshResolution, 1);
    ASSERT_TRUE(fov_->viewMesh());
    EXPECT_EQ(fov_->viewMesh()->name(), "View Mesh");
    // The filter was loaded with a primitive shape; creation puts the view mesh in its place.
    EXPECT_EQ(scene_->Find("Eye")->GetComponent<MeshFilter>()->mesh(), fov_->viewMesh());
}

TEST_F(FieldOfViewTest, TheFirstSearchComesOnePeriodAfterCreationAndThenEveryPeriod) {
    Load();
    Seconds(0.16f);  // 0.18 s since creation
    EXPECT_TRUE(reports_.empty());
    // Two more frames bring the clock to 0.22 s, just past a period of 0.2 s.
    Seconds(0.04f);
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0], std::vector<Node*>{scene_->Find("Player")});
    // Twenty frames more reach 0.62 s, by when the searches due at about 0.4 s and 0.6 s have also
    // run.
    Seconds(0.4f);
    EXPECT_EQ(reports_.size(), 3u);
}

TEST_F(FieldOfViewTest, ATargetExactlyAtHalfTheViewAngleIsNotSeen) {
    Load();
    Node* player = scene_->Find("Player");
    player->SetPosition({4, 0, 3});
    const Vector3 eye = scene_->Find("Eye")->position();
    // The angle is taken in space, eye height included: the direction is (4, -0.5, 3) with length
    // 5.025, so the angle is about 53.3°, not the 53.1° seen from above.
    const float half = Vector3::Angle(Vector3::forward(), (player->position() - eye).normalized());
    // Doubling a float and halving it again is exact, so the comparison really meets two equal
    // values.
    fov_->viewAngle = half * 2;
    EXPECT_TRUE(Search().empty()) << "strictly less than half the angle";
    // Moves the half angle by the smallest step a float allows, so the limit itself is the only
    // thing that changes between the two searches.
    fov_->viewAngle = std::nextafter(half, 180.0f) * 2;
    EXPECT_EQ(Search().size(), 1u);
}

TEST_F(FieldOfViewTest, ATargetBehindAWallIsNotSeenInsideTheRadiusAndAngle) {
    Load(R"(, {"name": "Wall", "layer": "Obstacle", "position": [0, 1, 3], "components": [
            {"component": "BoxCollider", "size": [2, 2, 0.3]}]})");
    EXPECT_TRUE(Search().empty());
    // Only the wall changes between the searches, which proves that the player was within radius
    // and angle all along.
    scene_->Find("Wall")->SetActive(false);
    EXPECT_EQ(Search().size(), 1u);
}

TEST_F(FieldOfViewTest, TargetsBeyondTheRadiusOrOnOtherLayersAreNotSeen) {
    Load(R"(, {"name": "Stranger", "position": [0.5, 0, 4], "components": [
            {"component": "SphereCollider", "isTrigger": true, "radius": 0.3}]})");
    // The stranger stands nearer than the player and inside the cone, so its layer alone keeps it
    // out.
    EXPECT_EQ(Search(), std::vector<Node*>{scene_->Find("Player")});
    // The player's capsule begins 5.7 ahead (6 less its radius of 0.3), so even its nearest side
    // is out of reach.
    fov_->viewRadius = 5;
    EXPECT_TRUE(Search().empty());
}

TEST_F(FieldOfViewTest, WithDetectionDisabledSearchesReportNothingWhileTheMeshIsStillDrawn) {
    Load();
    fov_->DisableDetection();
    // Long enough for about five searches, so the silence is not a matter of timing.
    Seconds(1);
    EXPECT_TRUE(reports_.empty());
    EXPECT_EQ(fov_->viewMesh()->vertexCount(), 92);
}

// The mesh is only looked at: headless, or with the cone's renderer hidden, it is not traced
// at all, and the searches see just the same. The old frame paths trace it all the same.
TEST_F(FieldOfViewTest, TheMeshIsTracedOnlyWhileSomethingDrawsIt) {
    // Has to come before Load, whose own frame would otherwise trace the mesh already.
    RenderSettings::SetFramesDrawn(false);
    Load();
    Seconds(0.5f);
    EXPECT_EQ(fov_->viewMesh()->vertexCount(), 0) << "headless: no mesh";
    EXPECT_EQ(fov_->lastRayCount(), 0);
    ASSERT_FALSE(reports_.empty()) << "the searches found the player all the same";
    EXPECT_EQ(reports_.back(), std::vector<Node*>{scene_->Find("Player")});

    RenderSettings::SetFramesDrawn(true);
    scene_->Find("Eye")->GetComponent<MeshRenderer>()->SetEnabled(false);
    engine_.Frame(kFrame);
    EXPECT_EQ(fov_->viewMesh()->vertexCount(), 0) << "drawn frames, but the cone's renderer is off";

    scene_->Find("Eye")->GetComponent<MeshRenderer>()->SetEnabled(true);
    engine_.Frame(kFrame);
    EXPECT_EQ(fov_->viewMesh()->vertexCount(), 92) << "shown: traced that very frame";

    RenderSettings::SetFramesDrawn(false);
    FramePaths::SetLean(false);
    // The mesh still holds 92 vertices from the frame drawn before. Without clearing it, the count
    // below would pass even if nothing were traced.
    fov_->viewMesh()->Clear();
    engine_.Frame(kFrame);
    EXPECT_EQ(fov_->viewMesh()->vertexCount(), 92) << "the old paths trace it headless too";
}

TEST_F(FieldOfViewTest, TheMeshIsAFanOfNinetyOneOuterVerticesPushedForwardByTheCutAway) {
    Load();
    Seconds(0.1f);
    const ProceduralMesh& mesh = *fov_->viewMesh();
    ASSERT_EQ(mesh.vertexCount(), 92) << "91 outer vertices and the centre";
    EXPECT_EQ(mesh.triangles().size(), 90u * 3);
    EXPECT_EQ(mesh.vertices()[0].sqrMagnitude(), 0);
    // Vertex 0 is the centre, so ray i is vertex i + 1, and the ray straight ahead, number 45, is
    // vertex 46.
    EXPECT_NEAR(mesh.vertices()[46].z, 10 + 0.1f, 1e-4f) << "the middle ray plus maskCutawayDst";
    // Each triangle joins the centre to two neighbouring outer vertices. The second one, at
    // indices 3 to 5, is therefore 0, 2, 3.
    EXPECT_EQ(mesh.triangles()[3], 0);
    EXPECT_EQ(mesh.triangles()[4], 2);
    EXPECT_EQ(mesh.triangles()[5], 3);
    EXPECT_EQ(mesh.normals().size(), 92u);
}

TEST_F(FieldOfViewTest, TheMeshFollowsTheNodesYawAndReusesItsStorageEveryFrame) {
    Load(R"(, {"name": "Wall", "layer": "Obstacle", "position": [3, 1, 4], "components": [
            {"component": "BoxCollider", "size": [2, 2, 0.3]}]})");
    Seconds(0.1f);
    const ProceduralMesh& mesh = *fov_->viewMesh();
    // The addresses are taken once the buffers have been filled; a reallocation in a later frame
    // would change them.
    const Vector3* vertices = mesh.vertices().data();
    const int* triangles = mesh.triangles().data();
    const Vector3* normals = mesh.normals().data();
    EXPECT_GT(mesh.vertexCount(), 92) << "the wall's two ends make edges";
    // Yaw runs from 0° to 87° in steps of 3°, carrying the wall's ends through the cone. The
    // buffers must stay in place although the number of edges changes.
    for (int i = 0; i < 30; ++i) {
        scene_->Find("Eye")->SetEulerAngles({0, i * 3.0f, 0});
        engine_.Frame(kFrame);
        EXPECT_EQ(mesh.vertices().data(), vertices) << i;
        EXPECT_EQ(mesh.triangles().data(), triangles) << i;
        EXPECT_EQ(mesh.normals().data(), normals) << i;
    }
    // Vertices are local: the middle one is straight ahead in the node's own space.
    scene_->Find("Eye")->SetEulerAngles({0, 180, 0});
    engine_.Frame(kFrame);
    EXPECT_EQ(mesh.vertexCount(), 92) << "looking away from the wall";
    EXPECT_NEAR(mesh.vertices()[46].x, 0, 1e-3f);
    EXPECT_NEAR(mesh.vertices()[46].z, 10.1f, 1e-3f);
}

TEST_F(FieldOfViewTest, DirFromAngleAddsTheNodesYawUnlessGlobal) {
    Load();
    scene_->Find("Eye")->SetEulerAngles({0, 90, 0});
    const Vector3 local = fov_->DirFromAngle(0, false);
    const Vector3 global = fov_->DirFromAngle(0, true);
    EXPECT_NEAR(local.x, 1, 1e-5f);
    EXPECT_NEAR(global.z, 1, 1e-5f);
    // ViewCast takes a global angle. Adding the node's yaw of 90° once more would send the ray to
    // 180° and put x near 0.
    const ViewCastInfo cast = fov_->ViewCast(90);
    EXPECT_FALSE(cast.hit);
    EXPECT_EQ(cast.dst, 10);
    EXPECT_NEAR(cast.point.x, 10, 1e-4f);
}

}  // namespace
}  // namespace hm

// --- the perception filter -------------------------------------------------------------------

namespace hm {
namespace {

class EnemyFieldOfViewTest : public FieldOfViewTest {
protected:
    // Replaces the base SetUp without calling it, so frames are not switched to drawn; these tests
    // look at targets, radius and angles, not at the mesh.
    void SetUp() override {
        // A guard's ragdoll part nearer than the player, inside the cone; its owner carries an
        // animator.
        Load(R"(, {"name": "Teammate", "components": [{"component": "Animator"}], "children": [
            {"name": "Hips", "children": [{"name": "Bone", "layer": "Ragdoll", "position": [0.2, 0.3, 3],
              "components": [{"component": "SphereCollider", "radius": 0.2}]}]}]})");
        perception_.PlayerMask = Layers::Bit(Layers::NameToLayer("Player"));
        perception_.RagdollMask = Layers::Bit(Layers::NameToLayer("Ragdoll"));
        perception_.TrackingViewRadius = 20;
        perception_.changeViewRadiusSpeed = 2;
        perception_.Init(fov_, scene_->Find("Eye"));
        // Added after the recorder from Load. Search therefore returns the full list of targets,
        // while players_ and enemies_ hold what the perception lets through.
        fov_->callBackWhenTargetFound.Add([this](const std::vector<Ref<Node>>& found) { perception_.TargetFound(found); });
        perception_.PlayerDetectedCallback.Add([this](Node* n) { players_.push_back(n); });
        perception_.EnemyDetectedCallback.Add([this](Node* n) { enemies_.push_back(n); });
    }

    EnemyFieldOfView perception_;
    std::vector<Node*> players_;
    std::vector<Node*> enemies_;
};

TEST_F(EnemyFieldOfViewTest, ARagdollFirstAndThePlayerSecondReportTheRagdollsOwnerOnly) {
    const std::vector<Node*> found = Search();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], scene_->Find("Teammate/Hips/Bone")) << "nearest first";
    EXPECT_TRUE(players_.empty()) << "the player second in the list is not seen in that search";
    EXPECT_EQ(enemies_, std::vector<Node*>{scene_->Find("Teammate")}) << "the ancestor with the animator";

    // Switching off the owner takes its bone out of the search too, which leaves the player first
    // in the list.
    scene_->Find("Teammate")->SetActive(false);
    Search();
    EXPECT_EQ(players_, std::vector<Node*>{scene_->Find("Player")}) << "a later search sees the player";
}

TEST_F(EnemyFieldOfViewTest, AFirstTargetWhoseCallbackHasNoSubscriberLetsTheNextTestRun) {
    perception_.EnemyDetectedCallback = {};
    // The masks now overlap, so the bone passes both tests. With no subscriber for enemies, it is
    // passed on as a player.
    perception_.PlayerMask |= perception_.RagdollMask;  // the ragdoll also counts as a player
    Search();
    // The player callback gets the found node itself, where the enemy callback gets the owner
    // above it.
    EXPECT_EQ(players_, std::vector<Node*>{scene_->Find("Teammate/Hips/Bone")});
    perception_.PlayerDetectedCallback = {};
    Search();
    // The one entry is left from the search before; this search told nobody.
    EXPECT_EQ(players_.size(), 1u);
    EXPECT_TRUE(enemies_.empty());
}

TEST_F(EnemyFieldOfViewTest, TheViewRadiusGrowsTowardsTheTrackingRadiusAndTheConeTurnsWithTheHead) {
    // 0.1 s at speed 2 gives the factor 0.2, and 10 + (20 - 10) · 0.2 = 12.
    perception_.ToTrackingViewRadius(0.1f);  // factor 0.2
    EXPECT_NEAR(fov_->viewRadius, 12, 1e-4f);
    // The factor would be 2. Unclamped, the radius would overshoot to 12 + 8 · 2 = 28.
    perception_.ToTrackingViewRadius(1);  // clamped to 1
    EXPECT_NEAR(fov_->viewRadius, 20, 1e-4f);

    Node* head = scene_->CreateNode("Head");
    head->SetLocalEulerAngles({-20, 35, 5});
    scene_->Find("Eye")->SetLocalEulerAngles({10, 0, 0});
    perception_.FollowOnYAxis(head);
    const Vector3 angles = scene_->Find("Eye")->localEulerAngles();
    EXPECT_NEAR(angles.x, 10, 1e-3f) << "its own pitch";
    EXPECT_NEAR(angles.y, 35, 1e-3f) << "the head's yaw";
    EXPECT_NEAR(angles.z, 0, 1e-3f) << "its own roll";
}

}  // namespace
}  // namespace hm
