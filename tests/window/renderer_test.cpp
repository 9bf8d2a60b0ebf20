// The OpenGL renderer draws what the scene holds: the aim preview where the camera projects
// its points, shadows that the quality switch really turns off, renderers hidden while
// disabled, single-sided surfaces seen from the front only, see-through materials blended.
#include <gtest/gtest.h>

#include "platform/assets/asset_database.hpp"
#include "platform/core/node.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_burst.hpp"
#include "platform/render/render_settings.hpp"
#include "window/gl_test_context.hpp"

namespace hm {
namespace {

using testing_gl::GlTestContext;
using testing_gl::PixelAtScreen;

constexpr int kWidth = 270, kHeight = 480;

// A camera high behind the origin looking down at a lit ground, as a level's camera does.
constexpr const char* kStage = R"({"name": "Stage", "nodes": [
  {"name": "Camera", "tag": "MainCamera", "position": [0, 8, -8], "rotation": [45, 0, 0],
   "components": [{"component": "Camera", "backgroundColor": [0.5, 0.7, 0.9, 1]}]},
  {"name": "Sun", "rotation": [50, 150, 0],
   "components": [{"component": "Light", "shadows": 2, "shadowStrength": 0.8}]},
  {"name": "Ground", "scale": [3, 1, 3], "components": [
    {"component": "MeshFilter", "primitive": 4},
    {"component": "MeshRenderer", "materials": ["@materials/Ground.json"]}]},
  {"name": "Box", "position": [0, 2, 0], "components": [
    {"component": "MeshFilter", "primitive": 0},
    {"component": "MeshRenderer", "materials": ["@materials/Red.json"]}]},
  {"name": "Preview", "components": [
    {"component": "LineRenderer", "startWidth": 0.3, "endWidth": 0.3, "startColor": [1, 0, 1, 1],
     "endColor": [1, 0, 1, 1], "castShadows": false,
     "positions": [[-3, 0.3, -2], [-1, 0.3, 2], [-3.5, 0.3, 4]]}]},
  {"name": "Label", "position": [2.5, 1, -1], "rotation": [45, 0, 0], "components": [
    {"component": "Canvas", "renderMode": 2},
    {"component": "RectTransform", "sizeDelta": [1.5, 0.8]},
    {"component": "Image", "color": [0, 1, 1, 1]}]}
]})";

// Gives each test a fresh copy of the stage and its own context. The asset root and the render
// settings are shared by the whole process, so SetUp puts them in a known state and TearDown
// undoes that, or one test's choice would leak into the next.
class GlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot_ = AssetDatabase::Root();
        // The root must be set before the scene loads, because the stage names its materials by
        // asset path. The old root is kept for TearDown.
        AssetDatabase::SetRoot(std::string(HARROWMARK_TEST_DIR) + "/window/fixtures");
        RenderSettings::Reset();
        gl_ = std::make_unique<GlTestContext>(kWidth, kHeight);
        // A fatal failure in SetUp keeps the test body from running, so the tests use gl_, scene_
        // and camera_ without checking them. TearDown still runs, so it has to cope with members
        // that were never set.
        ASSERT_TRUE(gl_->ok()) << gl_->error();
        auto loaded = LoadSceneText(kStage, "stage");
        ASSERT_TRUE(loaded.scene) << loaded.error;
        scene_ = std::move(loaded.scene);
        camera_ = scene_->Find("Camera")->GetComponent<Camera>();
    }
    void TearDown() override {
        // The scene goes before the renderer and context it was drawn with. From here on camera_
        // dangles, since it points into the scene.
        scene_.reset();
        gl_.reset();
        RenderSettings::Reset();
        AssetDatabase::Clear();
        AssetDatabase::SetRoot(previousRoot_);
    }
    // Projects a world point with the stage's camera and reads the pixel there. It gives what is
    // visible along that line of sight, which may be something nearer than the point itself.
    Color At(const Image& image, Vector3 world) const { return PixelAtScreen(image, camera_->WorldToScreenPoint(world)); }

    std::unique_ptr<GlTestContext> gl_;
    std::unique_ptr<Scene> scene_;
    Camera* camera_ = nullptr;
    std::string previousRoot_;
};

// The line's own colour is pure magenta, (1, 0, 1), so the narrow limits also fail if lighting or
// blending changes it.
bool IsPreviewColour(Color c) { return c.r > 0.95f && c.g < 0.05f && c.b > 0.95f; }
float Brightness(Color c) { return c.r + c.g + c.b; }

TEST_F(GlRendererTest, ThePreviewLineIsDrawnWhereTheCameraProjectsItsPoints) {
    Image frame = gl_->Draw(*scene_);
    ASSERT_EQ(frame.width, kWidth);
    ASSERT_EQ(frame.height, kHeight);
    const auto& points = scene_->Find("Preview")->GetComponent<LineRenderer>()->GetPositions();
    // Writing i + 1 < size() instead of i < size() - 1 keeps the unsigned arithmetic from wrapping
    // when there are no points. The stage's three points give two segments, so six samples.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        for (float t : {0.1f, 0.5f, 0.9f}) {
            Vector3 p = Vector3::Lerp(points[i], points[i + 1], t);
            EXPECT_TRUE(IsPreviewColour(At(frame, p))) << "segment " << i << " at " << t;
        }
    }
    // The samples above stop at 0.9 and start at 0.1, so the corner shared by the two segments
    // needs a check of its own.
    EXPECT_TRUE(IsPreviewColour(At(frame, points[1]))) << "the bounce keeps its width";
    EXPECT_FALSE(IsPreviewColour(At(frame, {1, 0.3f, -2}))) << "nothing of the line away from its path";
}

TEST_F(GlRendererTest, TheShadowSwitchTurnsTheBoxsShadowOnAndOff) {
    // Where the sun's ray through the box's centre meets the ground.
    Vector3 travel = scene_->Find("Sun")->forward();
    Vector3 centre = scene_->Find("Box")->position();
    // The ray drops -travel.y for each unit of length, so this quotient is the length that brings
    // the centre down to y = 0. With travel.y at -0.5, a centre at height 2 needs 4 units. The sun
    // must point downwards, or the sign is wrong.
    Vector3 shadowSpot = centre + travel * (centre.y / -travel.y);
    Vector3 litSpot{-4, 0, 4};

    Image withShadows = gl_->Draw(*scene_);
    // One scene is drawn four times with nothing but the shadow setting changed in between, so a
    // difference between the frames comes from the setting.
    RenderSettings::SetShadowsEnabled(false);
    Image withoutShadows = gl_->Draw(*scene_);
    RenderSettings::SetShadows(ShadowQuality::All);
    Image again = gl_->Draw(*scene_);
    RenderSettings::SetShadowsEnabled(true);  // the settings menu's "on": hard shadows only
    Image hard = gl_->Draw(*scene_);

    // A ratio of the same pixel in two frames does not depend on the ground's colour: if it is 1.2
    // bright unshaded, it must fall below 0.9 in the shadow.
    EXPECT_LT(Brightness(At(withShadows, shadowSpot)), 0.75f * Brightness(At(withoutShadows, shadowSpot)));
    EXPECT_LT(Brightness(At(hard, shadowSpot)), 0.75f * Brightness(At(withoutShadows, shadowSpot)));
    EXPECT_NEAR(Brightness(At(withShadows, litSpot)), Brightness(At(withoutShadows, litSpot)), 0.02f)
        << "the open ground looks the same either way";
    // Comparing whole pixel buffers also catches a change away from the two sampled spots. It
    // holds only if the settings left by Reset draw as ShadowQuality::All does.
    EXPECT_EQ(again.rgba, withShadows.rgba) << "switching back gives the same picture";
    EXPECT_NE(withShadows.rgba, withoutShadows.rgba);
}

TEST_F(GlRendererTest, TheShadowFollowsAMovedCasterAndStaysWhenNothingMoves) {
    Node* box = scene_->Find("Box");
    const Vector3 travel = scene_->Find("Sun")->forward();
    // The sun stays still in this test, so its direction is read once and only the centre varies.
    auto shadowSpotOf = [&](Vector3 centre) { return centre + travel * (centre.y / -travel.y); };
    const Vector3 before = shadowSpotOf(box->position());

    Image first = gl_->Draw(*scene_);
    Image unchanged = gl_->Draw(*scene_);
    // An exact match is asked for, so a shadow drawn from a kept map may not differ by even one
    // colour step.
    EXPECT_EQ(unchanged.rgba, first.rgba) << "a still scene draws the same shadow from the kept map";

    // The height stays the same, so the spot on the ground shifts by the same (3, 0, 3) as the
    // box. A kept shadow map that is not redrawn here fails both checks below.
    box->SetPosition(box->position() + Vector3(3, 0, 3));
    const Vector3 after = shadowSpotOf(box->position());
    Image moved = gl_->Draw(*scene_);
    EXPECT_LT(Brightness(At(moved, after)), 0.75f * Brightness(At(first, after))) << "the shadow is where the box is";
    EXPECT_GT(Brightness(At(moved, before)), 1.25f * Brightness(At(first, before))) << "and gone from where it was";
}

TEST_F(GlRendererTest, DisabledRenderersAndInactiveNodesAreNotDrawn) {
    Node* box = scene_->Find("Box");
    auto* renderer = box->GetComponent<MeshRenderer>();
    // Red is judged against the other channels so that shading does not matter: (0.5, 0.2, 0.2)
    // passes, while a bright grey does not.
    auto isRed = [](Color c) { return c.r > 0.3f && c.r > 2 * c.g && c.r > 2 * c.b; };
    // The position is the box's centre, inside it, so the pixel read there shows the box's near
    // surface when it is drawn and what lies behind when it is not.
    EXPECT_TRUE(isRed(At(gl_->Draw(*scene_), box->position())));
    renderer->SetEnabled(false);
    EXPECT_FALSE(isRed(At(gl_->Draw(*scene_), box->position())));
    // The renderer is switched on again first, so that only the inactive node can hide the box in
    // the next frame.
    renderer->SetEnabled(true);
    box->SetActive(false);
    EXPECT_FALSE(isRed(At(gl_->Draw(*scene_), box->position())));
    box->SetActive(true);
    EXPECT_TRUE(isRed(At(gl_->Draw(*scene_), box->position())));
}

TEST_F(GlRendererTest, SingleSidedSurfacesShowOnlyTheirFrontAndSeeThroughOnesBlend) {
    // A quad facing the camera in front of the ground, then turned away from it.
    Node* quad = scene_->CreateNode("Quad");
    quad->SetPosition({-2, 1, 0});
    // This is the camera's own rotation, so the quad looks the same way as the camera, and a quad
    // is seen from the front in that pose. The 180 degree turn below shows its back.
    quad->SetRotation(Quaternion::Euler(45, 0, 0));
    quad->SetLocalScale({1.5f, 1.5f, 1.5f});
    quad->AddComponent<MeshFilter>()->primitive = PrimitiveType::Quad;
    quad->AddComponent<MeshRenderer>()->SetMaterial(Material::Load("Materials/Red"));
    EXPECT_TRUE(At(gl_->Draw(*scene_), quad->position()).r > 0.3f);
    quad->SetRotation(Quaternion::Euler(45, 180, 0));
    Color behind = At(gl_->Draw(*scene_), quad->position());
    EXPECT_LT(behind.r, behind.g + 0.2f) << "the back of a single-sided quad is not drawn";

    // A see-through, double-sided fan (a view cone) tints the ground instead of hiding it.
    quad->GetComponent<MeshRenderer>()->SetMaterial(Material::Load("Materials/Cone"));
    // The quad is still turned away, so the tint can appear only if this material is drawn from
    // the back as well.
    Color tinted = At(gl_->Draw(*scene_), quad->position());
    EXPECT_GT(tinted.g, tinted.r + 0.1f);
    EXPECT_GT(tinted.r, 0.2f) << "the ground shows through";
}

TEST_F(GlRendererTest, WorldCanvasesAndParticleBurstsShowInTheWorld) {
    auto isCyan = [](Color c) { return c.g > 0.9f && c.b > 0.9f && c.r < 0.1f; };
    Node* label = scene_->Find("Label");
    EXPECT_TRUE(isCyan(At(gl_->Draw(*scene_), label->position()))) << "a world-space panel, as the floating texts use";

    Node* blood = scene_->CreateNode("Blood");
    blood->SetPosition({2.5f, 1, 3});
    auto* burst = blood->AddComponent<ParticleBurst>();
    burst->count = 60;
    burst->size = 0.25f;
    burst->speed = 0.5f;
    burst->color = {1, 0, 0, 1};
    // No time is stepped between Play and the draw, so the particles are looked for close to the
    // node.
    burst->Play();
    Image frame = gl_->Draw(*scene_);
    Vector3 centre = camera_->WorldToScreenPoint(blood->position());
    int red = 0;
    // The particles are scattered, so red pixels are counted over a 25 by 25 block, 625 in all,
    // instead of trusting a single one.
    for (int dy = -12; dy <= 12; ++dy)
        for (int dx = -12; dx <= 12; ++dx) {
            Color c = testing_gl::PixelAtScreen(frame, {centre.x + float(dx), centre.y + float(dy), 0});
            if (c.r > 0.8f && c.g < 0.2f && c.b < 0.2f) ++red;
        }
    EXPECT_GT(red, 20) << "the burst's particles are drawn around it";
}

}  // namespace
}  // namespace hm
