// The renderer's data components as game code uses them: line points, materials by
// resource path, procedural meshes and self-removing particle bursts.
#include <gtest/gtest.h>

#include "platform/app/engine.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_burst.hpp"
#include "platform/render/procedural_mesh.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/core/screen.hpp"
#include "platform/render/camera.hpp"

namespace hm {
namespace {

// Sets up render components on scene nodes, or builds a mesh directly, and reads the results back
// through their accessors. The line and mesh tests need no engine, the material tests point the
// asset database at a fixture folder first, and the particle test steps an Engine by fixed frames
// so that ages come out predictable. Screen size, render settings and the asset root are shared by
// the whole process, so the tests that change them leave a known value behind.
TEST(LineRenderer, PointCountGrowsAndShrinksKeepingTheFirstPoints) {
    Scene scene;
    auto* line = scene.CreateNode("Line")->AddComponent<LineRenderer>();
    line->SetPositionCount(3);
    line->SetPosition(0, {1, 0, 0});
    line->SetPosition(2, {3, 0, 0});
    // Shrinking to two drops the point at index 2 and must leave index 0 as it was set.
    line->SetPositionCount(2);
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->GetPosition(0), Vector3(1, 0, 0));
    // Growing from two points to four adds indices 2 and 3, and the last of them must read as
    // zero.
    line->SetPositionCount(4);
    EXPECT_EQ(line->GetPosition(3), Vector3()) << "new points start at the origin";
    // A negative count is taken as zero, so it empties the line.
    line->SetPositionCount(-1);
    EXPECT_EQ(line->positionCount(), 0);
}

TEST(LineRenderer, IndicesOutsideThePointsAreIgnored) {
    Scene scene;
    auto* line = scene.CreateNode("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{1, 1, 1}, {2, 2, 2}});
    // With two points the valid indices are 0 and 1, so -1 and 2 are the first wrong index on
    // either side. The read gives a zero vector, not the 9s just written.
    for (int index : {-1, 2, 100}) {
        line->SetPosition(index, {9, 9, 9});
        EXPECT_EQ(line->GetPosition(index), Vector3()) << index;
    }
    std::vector<Vector3> copy;
    // Reading the whole line back shows that none of the three refused writes landed on a real
    // point or made the line longer.
    EXPECT_EQ(line->GetPositions(copy), 2);
    EXPECT_EQ(copy, (std::vector<Vector3>{{1, 1, 1}, {2, 2, 2}}));
}

TEST(LineRenderer, LocalPointsFollowTheNode) {
    Scene scene;
    Node* n = scene.CreateNode("Line");
    n->SetPosition({0, 0, 5});
    auto* line = n->AddComponent<LineRenderer>();
    line->SetPositions({{1, 0, 0}});
    // World space is the default: the node stands at z 5, yet the point comes back exactly as it
    // was stored.
    EXPECT_EQ(line->WorldPositions()[0], Vector3(1, 0, 0));
    line->useWorldSpace = false;
    // The same stored point now counts as local, so the node's position is added: (1, 0, 0) + (0,
    // 0, 5) = (1, 0, 5). Switching the flag needs no new SetPositions.
    EXPECT_EQ(line->WorldPositions()[0], Vector3(1, 0, 5));
}

// Runs each material test against the fixture folder. The root is static state of AssetDatabase,
// so the old value is kept here and put back afterwards.
class MaterialTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot = AssetDatabase::Root();
        AssetDatabase::SetRoot(std::string(HARROWMARK_TEST_DIR) + "/fixtures/render");
    }
    void TearDown() override {
        AssetDatabase::SetRoot(previousRoot);
        // Loaded assets are shared by path, so they are dropped here; otherwise a later test under
        // another root could be handed a fixture's material.
        AssetDatabase::Clear();
    }
    std::string previousRoot;
};

TEST_F(MaterialTest, ResourcePathsMapToTheMaterialsFolder) {
    // The folder becomes lower case and .json is added, but the file name keeps its own case:
    // Common stays Common and water stays water. A path already in file form, as in the third
    // check, passes through unchanged.
    EXPECT_EQ(Material::ResourceFile("Materials/Common"), "materials/Common.json");
    EXPECT_EQ(Material::ResourceFile("Materials/water"), "materials/water.json");
    EXPECT_EQ(Material::ResourceFile("materials/Common.json"), "materials/Common.json");
    Material* common = Material::Load("Materials/Common");
    ASSERT_NE(common, nullptr);
    EXPECT_TRUE(common->unlit);
    EXPECT_FLOAT_EQ(common->color.g, 0.6f);
    // This compares pointers, so a second load must return the same object and not an equal copy.
    EXPECT_EQ(Material::Load("Materials/Common"), common) << "one shared asset per path";
    EXPECT_EQ(Material::Load("Materials/missing"), nullptr);
}

TEST_F(MaterialTest, SceneRenderersReferenceMaterialFiles) {
    // The scene names the material by its file form after an @, while Material::Load takes the
    // resource form. Both must end at the same shared object, which the last check compares by
    // pointer.
    auto result = LoadSceneText(R"({"name": "M", "nodes": [{"name": "Box", "components": [
        {"component": "MeshFilter", "primitive": 1},
        {"component": "MeshRenderer", "materials": ["@materials/Common.json"]}]}]})");
    ASSERT_TRUE(result.scene) << result.error;
    Node* box = result.scene->Find("Box");
    EXPECT_EQ(box->GetComponent<MeshFilter>()->primitive, PrimitiveType::Sphere);
    EXPECT_EQ(box->GetComponent<MeshRenderer>()->material(), Material::Load("Materials/Common"));
}

TEST(ProceduralMesh, TrianglesPointingPastTheVerticesAreRefused) {
    ProceduralMesh mesh("View Mesh");
    mesh.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}});
    mesh.SetTriangles({0, 1, 2});
    EXPECT_EQ(mesh.triangles().size(), 3u);
    // Three vertices allow indices 0 to 2, so 3 is one too far. The whole list is refused and the
    // valid triangle set before it is not kept either.
    mesh.SetTriangles({0, 1, 3});
    EXPECT_TRUE(mesh.triangles().empty());
}

TEST(ProceduralMesh, NormalsPointToTheFrontOfAFanBuiltClockwiseFromAbove) {
    // The view cone's fan: centre, then points with rising yaw (towards +x).
    ProceduralMesh mesh;
    mesh.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}});
    // The edges from the centre are (0, 0, 1) and (1, 0, 0), and their cross product is (0, 1, 0).
    // All three vertices belong to this one triangle, so each gets that normal.
    mesh.SetTriangles({0, 1, 2});
    mesh.RecalculateNormals();
    ASSERT_EQ(mesh.normals().size(), 3u);
    for (Vector3 n : mesh.normals()) EXPECT_NEAR(n.y, 1, 1e-6);
    // The version must grow on Clear as well, so that code remembering the last version it saw can
    // tell that the mesh has changed.
    std::uint64_t before = mesh.version();
    mesh.Clear();
    EXPECT_GT(mesh.version(), before);
    EXPECT_TRUE(mesh.normals().empty());
}

TEST(ProceduralMesh, BoundsFollowTheVerticesAsTheyAreRebuilt) {
    // The view cone is rebuilt every frame: its bounds must never be last frame's.
    ProceduralMesh mesh;
    EXPECT_TRUE(mesh.bounds().empty);
    // Each axis is taken on its own: the minimum (-1, -4, 0) has its x from the first vertex and
    // its y and z from the second.
    mesh.SetVertices({{-1, 0, 2}, {3, -4, 0}});
    EXPECT_FALSE(mesh.bounds().empty);
    EXPECT_EQ(mesh.bounds().min, Vector3(-1, -4, 0));
    EXPECT_EQ(mesh.bounds().max, Vector3(3, 0, 2));
    // A single vertex gives a box of no size. Had the old box been extended instead of replaced,
    // its minimum would still be (-1, -4, 0).
    mesh.SetVertices({{5, 5, 5}});
    EXPECT_EQ(mesh.bounds().min, Vector3(5, 5, 5));
    EXPECT_EQ(mesh.bounds().max, Vector3(5, 5, 5));
    mesh.Clear();
    EXPECT_TRUE(mesh.bounds().empty);
}

TEST(ParticleBurst, FallsAndRemovesItsNodeWhenTheLastParticleDies) {
    Engine engine;
    auto scene = std::make_unique<Scene>("Burst");
    Node* node = scene->CreateNode("Blood");
    node->SetPosition({0, 1, 0});
    auto* burst = node->AddComponent<ParticleBurst>();
    burst->lifetime = 0.5f;
    burst->count = 10;
    burst->spreadAngle = 0;  // straight along the node's forward axis, level
    // The manager takes ownership and the local pointer is empty after the move, so the returned
    // pointer is used for the lookup at the end.
    Scene* active = SceneManager::Activate(std::move(scene));
    // One short frame is enough to emit all ten particles and move them. With no spread they start
    // level, so a downward velocity can only come from gravity.
    engine.Frame(0.1f);
    ASSERT_EQ(burst->particles().size(), 10u);
    for (const auto& p : burst->particles()) {
        EXPECT_LT(p.velocity.y, 0) << "gravity pulls every particle down";
        EXPECT_LT(p.position.y, 1);
        EXPECT_GT(p.position.z, 0);
    }
    // Four more frames bring the age to 5 x 0.1 = 0.5 s, the lifetime. The node takes its
    // component with it, so from here on the burst pointer must not be used and the node is looked
    // up by name.
    engine.RunFrames(4, 0.1f);
    EXPECT_EQ(active->Find("Blood"), nullptr) << "the burst is over after its lifetime";
}

// A camera framed for a 9:16 phone keeps the whole width of that view on a longer 9:20 one and
// sees more above and below instead; without narrowestAspect the longer phone loses the sides.
TEST(Camera, ANarrowerScreenKeepsTheWidthOfTheNarrowestAspect) {
    Scene scene;
    auto* camera = scene.CreateNode("Eye")->AddComponent<Camera>();
    camera->fieldOfView = 60;
    const float edge = 10 * std::tan(30 * kDeg2Rad) * 0.5625f;  // the 9:16 view's right edge, 10 m ahead
    struct Case {
        float narrowestAspect;
        int height;
        float expectedX;
    };
    // At 540x960 the edge point lands on the right border, 540, with or without the setting. At
    // 540x1200 the aspect is 0.45, so without it the point lies 0.5625 / 0.45 = 1.25 half widths
    // from the centre: 270 + 1.25 x 270 = 607.5, off the screen. With it the point is back at 540.
    for (const Case& c : {Case{0, 960, 540}, Case{0.5625f, 960, 540}, Case{0.5625f, 1200, 540}, Case{0, 1200, 607.5f}}) {
        Screen::SetSize(540, c.height);
        camera->narrowestAspect = c.narrowestAspect;
        EXPECT_NEAR(camera->WorldToScreenPoint({edge, 0, 10}).x, c.expectedX, 0.5f)
            << "narrowestAspect " << c.narrowestAspect << ", 540x" << c.height;
    }
    Screen::SetSize(540, 1200);
    camera->narrowestAspect = 0.5625f;
    // Keeping the width on the narrower screen means a taller view: the tangent of half the
    // vertical angle grows by 0.5625 / 0.45 = 1.25. The factor applies to the tangent, not to the
    // angle itself.
    EXPECT_NEAR(std::tan(camera->viewFieldOfView() * 0.5f * kDeg2Rad), std::tan(30 * kDeg2Rad) * 1.25f, 1e-4f);
    Screen::SetSize(540, 960);
}

TEST(RenderSettings, TheShadowSwitchTurnsShadowsOffAndOn) {
    // Resetting at both ends keeps a setting left by another test out of this one, and HardOnly
    // out of the next.
    RenderSettings::Reset();
    EXPECT_TRUE(RenderSettings::shadowsEnabled());
    RenderSettings::SetShadowsEnabled(false);
    EXPECT_EQ(RenderSettings::shadows(), ShadowQuality::Disable);
    // Choosing a quality other than Disable also turns shadows back on, with no separate call to
    // the switch.
    RenderSettings::SetShadows(ShadowQuality::HardOnly);
    EXPECT_TRUE(RenderSettings::shadowsEnabled());
    RenderSettings::Reset();
}

}  // namespace
}  // namespace hm
