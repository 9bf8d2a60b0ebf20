// The aim preview's markers: the end marker at the path's last point, a marker at each bounce
// of a reflected path and none along a curve, all hidden with the preview.
#include "projectile/aim_markers.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/app/engine.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/render/line_renderer.hpp"

namespace hm {
namespace {

// Checks the markers in two stages: BounceIndices alone on hand-made paths, then the AimMarkers
// component in a small scene. The scene tests set points on the LineRenderer, run one engine frame
// and read the marker nodes back. That frame is needed, since the markers are expected to follow
// the line during it.
TEST(AimMarkers, BouncesAreSharpTurnsNotTheStepsOfACurve) {
    std::vector<Vector3> curve;
    for (int i = 0; i <= 24; ++i) {
        const float a = float(i) / 24 * kPi / 2;  // a quarter circle in 24 steps of 3.75 degrees
        curve.push_back({10 * (1 - std::cos(a)), 1, 10 * std::sin(a)});
    }
    EXPECT_TRUE(BounceIndices(curve, 25).empty());
    // The turns are about 53, 109 and 56 degrees, at indices 1, 2 and 3, all above the limit of
    // 25. Indices 3 and 4 are the same point, so the segment between them has no direction and
    // must not hide or double the last turn.
    const std::vector<Vector3> zigzag = {{0, 1, 0}, {0, 1, 5}, {4, 1, 8}, {-2, 1, 12}, {-2, 1, 12}, {-2, 1, 20}};
    EXPECT_EQ(BounceIndices(zigzag, 25), (std::vector<std::size_t>{1, 2, 3}))
        << "a turn at a repeated point counts once, at its first copy";
    // Two points have no inner point at which to turn.
    EXPECT_TRUE(BounceIndices({{0, 1, 0}, {0, 1, 5}}, 25).empty());
    EXPECT_TRUE(BounceIndices({}, 25).empty());
}

class AimMarkersScene : public ::testing::Test {
protected:
    void SetUp() override {
        SceneLoadResult load = LoadSceneText(R"({"nodes": [{"name": "Trajectory", "components": [
            {"component": "LineRenderer", "useWorldSpace": true},
            {"component": "AimMarkers", "line": "Trajectory", "endMarker": "Trajectory/End",
             "bounceMarkers": ["Trajectory/B0", "Trajectory/B1"]}],
            "children": [{"name": "End"}, {"name": "B0"}, {"name": "B1"}]}]})", "markers.json");
        ASSERT_TRUE(load.scene) << load.error;
        // The scene manager takes ownership; scene_ and line_ are borrowed and last until Shutdown
        // in TearDown.
        scene_ = SceneManager::Activate(std::move(load.scene));
        line_ = scene_->Find("Trajectory")->GetComponent<LineRenderer>();
    }
    void TearDown() override { SceneManager::Shutdown(); }
    // The path must exist in the scene, as the result of Find is dereferenced unchecked.
    Node& At(const char* path) { return *scene_->Find(path); }

    Engine engine_;
    Scene* scene_ = nullptr;
    LineRenderer* line_ = nullptr;
};

TEST_F(AimMarkersScene, MarksTheEndAndEachBounceAndHidesWithThePreview) {
    // Turns of about 59, 109 and 50 degrees make three bounces for two markers, so the first two
    // along the path get them.
    line_->SetPositions({{0, 1, 0}, {0, 1, 6}, {5, 1, 9}, {-1, 1, 14}, {-1, 1, 22}});
    engine_.Frame(1.0f / 60);
    EXPECT_TRUE(At("Trajectory/End").activeSelf());
    EXPECT_EQ(At("Trajectory/End").position(), (Vector3{-1, 1, 22}));
    EXPECT_EQ(At("Trajectory/B0").position(), (Vector3{0, 1, 6}));
    EXPECT_EQ(At("Trajectory/B1").position(), (Vector3{5, 1, 9}));
    EXPECT_TRUE(At("Trajectory/B1").activeSelf()) << "the third bounce has no marker left; the two shown";

    // The same scene is used again, so markers left on by the bent path have to be switched off.
    line_->SetPositions({{0, 1, 0}, {0, 1, 30}});
    engine_.Frame(1.0f / 60);
    EXPECT_TRUE(At("Trajectory/End").activeSelf());
    EXPECT_FALSE(At("Trajectory/B0").activeSelf()) << "a straight shot has no bounce";

    line_->SetPositionCount(0);
    engine_.Frame(1.0f / 60);
    EXPECT_FALSE(At("Trajectory/End").activeSelf()) << "no preview, no marker";
}

}  // namespace
}  // namespace hm
