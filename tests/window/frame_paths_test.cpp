// The lean frame paths draw the picture the old ones drew: a real level at the phone's size
// differs only by the levels of detail of its round shapes, and the kept shadow map of the
// standing casters follows every change of what stands (a pillar switched off takes its
// shadow with it) while a walking caster's shadow is drawn each frame over it.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/core/frame_paths.hpp"
#include "platform/core/node.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/image.hpp"
#include "platform/render/render_settings.hpp"
#include "window/gl_test_context.hpp"

namespace hm {
namespace {

using testing_gl::GlTestContext;

std::string TempPath(const std::string& name) { return ::testing::TempDir() + "/" + std::to_string(getpid()) + "_" + name; }

// The level's frame `frames` into its stored proof, at 540 x 960, on the paths asked for.
Image LevelFrame(const std::string& level, int frames, bool oldPaths) {
    setenv("XDG_STATE_HOME", TempPath("state").c_str(), 1);
    setenv("XDG_CONFIG_HOME", TempPath("config").c_str(), 1);
    const std::string profile = TempPath("paths_profile.sqlite");
    std::remove(profile.c_str());
    const std::string shot = TempPath(std::string("paths_") + (oldPaths ? "old" : "lean") + ".png");
    const std::string root = std::string(HARROWMARK_TEST_DIR) + "/..";
    const std::string command = std::string(HARROWMARK_BINARY) + " --assets " + root + "/assets --scene-file scenes/levels/" +
                                level + ".json --size 540x960 --profile " + profile + " --frames " + std::to_string(frames) +
                                " --input " + root + "/tests/levels/solutions/" + level + ".json --screenshot " + shot +
                                (oldPaths ? " --old-frame-paths" : "") + " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    return ReadImageFile(shot);
}

struct Difference {
    double meanPerChannel = 0;  // of 255
    double shareOfPixelsOff = 0;  // pixels with a channel more than 48 of 255 away
};

Difference Compare(const Image& a, const Image& b) {
    Difference d;
    if (a.width != b.width || a.height != b.height || a.rgba.empty()) return {255, 1};
    double sum = 0;
    long off = 0;
    const std::size_t pixels = a.rgba.size() / 4;
    for (std::size_t p = 0; p < pixels; ++p) {
        int worst = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            const int delta = std::abs(static_cast<int>(a.rgba[p * 4 + c]) - static_cast<int>(b.rgba[p * 4 + c]));
            sum += delta;
            worst = std::max(worst, delta);
        }
        off += worst > 48;
    }
    d.meanPerChannel = sum / static_cast<double>(pixels * 3);
    d.shareOfPixelsOff = static_cast<double>(off) / static_cast<double>(pixels);
    return d;
}

// Forest 50, its guards walking with their cones and the character aiming: the busiest frame
// of the build list.
TEST(FramePaths, ALevelDrawnOnTheLeanPathsLooksAsOnTheOldOnes) {
    const Image before = LevelFrame("forest_50", 40, true);
    const Image after = LevelFrame("forest_50", 40, false);
    ASSERT_EQ(before.width, 540);
    ASSERT_EQ(before.height, 960);
    const Difference d = Compare(before, after);
    EXPECT_LT(d.meanPerChannel, 1.0) << "of 255";
    EXPECT_LT(d.shareOfPixelsOff, 0.005);
    EXPECT_GT(d.meanPerChannel + d.shareOfPixelsOff, 0.0) << "the far shapes have fewer triangles: not one pixel moved?";
}

// A sunlit ground with a standing pillar and a walking post, seen from above.
constexpr const char* kYard = R"({"name": "Yard", "nodes": [
  {"name": "Camera", "position": [0, 10, -10], "rotation": [45, 0, 0],
   "components": [{"component": "Camera", "backgroundColor": [0.5, 0.7, 0.9, 1]}]},
  {"name": "Sun", "rotation": [60, 30, 0],
   "components": [{"component": "Light", "shadows": 1, "shadowStrength": 0.9}]},
  {"name": "Ground", "scale": [3, 1, 3], "components": [
    {"component": "MeshFilter", "primitive": 4}, {"component": "MeshRenderer"}]},
  {"name": "Pillar", "position": [-3, 2, 2], "scale": [1, 4, 1], "components": [
    {"component": "MeshFilter", "primitive": 0}, {"component": "MeshRenderer"}]},
  {"name": "Walker", "position": [3, 1, 0], "scale": [0.8, 1, 0.8], "components": [
    {"component": "MeshFilter", "primitive": 2}, {"component": "MeshRenderer"}]}
]})";

class KeptShadowTest : public ::testing::Test {
protected:
    void SetUp() override {
        RenderSettings::Reset();
        FramePaths::SetLean(true);
        gl_ = std::make_unique<GlTestContext>(270, 480);
        ASSERT_TRUE(gl_->ok()) << gl_->error();
        auto loaded = LoadSceneText(kYard, "yard");
        ASSERT_TRUE(loaded.scene) << loaded.error;
        scene_ = std::move(loaded.scene);
        camera_ = scene_->Find("Camera")->GetComponent<Camera>();
        travel_ = scene_->Find("Sun")->forward();
    }
    void TearDown() override {
        scene_.reset();
        gl_.reset();
        RenderSettings::Reset();
    }
    // Where the sun's ray through a point at this height above the ground meets it.
    Vector3 ShadowOf(Vector3 point) const { return point + travel_ * (point.y / -travel_.y); }
    float Brightness(const Image& image, Vector3 world) const {
        const Color c = testing_gl::PixelAtScreen(image, camera_->WorldToScreenPoint(world));
        return c.r + c.g + c.b;
    }

    std::unique_ptr<GlTestContext> gl_;
    std::unique_ptr<Scene> scene_;
    Camera* camera_ = nullptr;
    Vector3 travel_;
};

TEST_F(KeptShadowTest, AStandingNodeSwitchedOffLeavesTheKeptShadow) {
    Node* pillar = scene_->Find("Pillar");
    const Vector3 pillarShadow = ShadowOf(pillar->position() + Vector3(0, 1, 0));
    const Vector3 open{-1, 0, -3};
    gl_->Draw(*scene_);
    const Image kept = gl_->Draw(*scene_);
    EXPECT_EQ(gl_->counts().standingShadowRedraws, 0) << "nothing changed: the kept map serves";
    ASSERT_LT(Brightness(kept, pillarShadow), 0.7f * Brightness(kept, open)) << "the pillar casts a shadow";

    pillar->SetActive(false);
    const Image gone = gl_->Draw(*scene_);
    EXPECT_EQ(gl_->counts().standingShadowRedraws, 1) << "what stands changed: the map is drawn again";
    EXPECT_NEAR(Brightness(gone, pillarShadow), Brightness(gone, open), 0.05f) << "no shadow of a pillar that is off";

    pillar->SetActive(true);
    const Image back = gl_->Draw(*scene_);
    EXPECT_LT(Brightness(back, pillarShadow), 0.7f * Brightness(back, open)) << "and it comes back with the pillar";
}

// The kept map is mended where casters leave it and the settled ones wait for its next whole
// redraw; the picture must still be, texel for texel, the one a renderer drawing it all at once
// shows.
TEST_F(KeptShadowTest, AMendedKeptMapShowsWhatAWholeRedrawShows) {
    Node* pillar = scene_->Find("Pillar");
    Node* walker = scene_->Find("Walker");
    gl_->Draw(*scene_);
    for (int step = 1; step <= 40; ++step) {
        // The walker stops halfway (and settles); the pillar leaves its place at step 30.
        walker->SetPosition(Vector3(3, 1, static_cast<float>(std::min(step, 5)) * 0.2f));
        if (step == 30) pillar->SetPosition(Vector3(-2, 2, 0.5f));
        gl_->Draw(*scene_);
    }
    const Image mended = gl_->Draw(*scene_);
    EXPECT_EQ(gl_->counts().standingShadowRedraws, 0) << "nothing changed since: the kept map serves as it is";
    gl_.reset();
    gl_ = std::make_unique<GlTestContext>(270, 480);
    ASSERT_TRUE(gl_->ok()) << gl_->error();
    const Image whole = gl_->Draw(*scene_);
    ASSERT_EQ(mended.rgba.size(), whole.rgba.size());
    long differing = 0;
    for (std::size_t i = 0; i < whole.rgba.size(); ++i) differing += mended.rgba[i] != whole.rgba[i];
    EXPECT_EQ(differing, 0) << "channels differing from a fresh renderer's picture";
    const Vector3 open{-1, 0, -3};
    EXPECT_LT(Brightness(mended, ShadowOf(pillar->position() + Vector3(0, 1, 0))), 0.7f * Brightness(mended, open))
        << "the pillar's shadow is at its new place";
}

TEST_F(KeptShadowTest, AWalkingCasterIsDrawnEachFrameOverTheKeptMap) {
    Node* walker = scene_->Find("Walker");
    gl_->Draw(*scene_);
    long standingRedraws = 0;
    Image frame;
    for (int step = 1; step <= 40; ++step) {
        walker->SetPosition(Vector3(3, 1, static_cast<float>(step) * 0.1f));
        frame = gl_->Draw(*scene_);
        standingRedraws += gl_->counts().standingShadowRedraws;
        EXPECT_GT(gl_->counts().shadowTriangles, 0) << "the walker is drawn into the map at step " << step;
    }
    EXPECT_LE(standingRedraws, 1) << "the pillar and the ground are not drawn again while the walker walks";
    // The shadow of the walker's top: its middle's lies behind the walker, seen from the camera.
    const Vector3 walkerShadow = ShadowOf(walker->position() + Vector3(0, 0.8f, 0));
    const Vector3 pillarShadow = ShadowOf(scene_->Find("Pillar")->position() + Vector3(0, 1, 0));
    const Vector3 open{-1, 0, -3};
    EXPECT_LT(Brightness(frame, walkerShadow), 0.7f * Brightness(frame, open)) << "the walker's shadow is where it is";
    EXPECT_LT(Brightness(frame, pillarShadow), 0.7f * Brightness(frame, open)) << "the pillar's stays";
    FramePaths::SetLean(false);
    const Image old = gl_->Draw(*scene_);
    FramePaths::SetLean(true);
    EXPECT_NEAR(Brightness(old, walkerShadow), Brightness(frame, walkerShadow), 0.1f) << "as the old paths draw it";
}

}  // namespace
}  // namespace hm
