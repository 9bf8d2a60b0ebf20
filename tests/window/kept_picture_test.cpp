// A frame draws again only the part of the picture that changed since the last one and keeps
// the rest: the picture must be, pixel for pixel, what drawing it all shows, whatever moved
// (a walking caster and its shadow, a label that counts, a camera that turns), at full scale
// and at a lower render scale.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/app/engine.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/frame_paths.hpp"
#include "platform/core/node.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/ui/text.hpp"
#include "window/gl_test_context.hpp"

namespace hm {
namespace {

using testing_gl::GlTestContext;

constexpr int kWidth = 270, kHeight = 480;

// A yard under a low sun with a standing pillar and a tall walking post, whose long shadow
// falls far from where the post shows, and a label in a corner of the screen.
constexpr const char* kYard = R"({"name": "Yard", "nodes": [
  {"name": "Camera", "position": [0, 10, -10], "rotation": [45, 0, 0],
   "components": [{"component": "Camera", "backgroundColor": [0.5, 0.7, 0.9, 1]}]},
  {"name": "Sun", "rotation": [40, 30, 0],
   "components": [{"component": "Light", "shadows": 2, "shadowStrength": 0.9}]},
  {"name": "Ground", "scale": [3, 1, 3], "components": [
    {"component": "MeshFilter", "primitive": 4}, {"component": "MeshRenderer"}]},
  {"name": "Pillar", "position": [-3, 2, 2], "scale": [1, 4, 1], "components": [
    {"component": "MeshFilter", "primitive": 0}, {"component": "MeshRenderer"}]},
  {"name": "Walker", "position": [2, 2, -2], "scale": [0.4, 2, 0.4], "components": [
    {"component": "MeshFilter", "primitive": 2}, {"component": "MeshRenderer"}]},
  {"name": "Hud", "components": [{"component": "Canvas"}, {"component": "RectTransform"}], "children": [
    {"name": "Count", "components": [
      {"component": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
       "anchoredPosition": [10, -10], "sizeDelta": [120, 40]},
      {"component": "Text", "text": "0", "fontSize": 30, "color": [1, 1, 0, 1]}]}]}
]})";

long DifferingChannels(const Image& a, const Image& b) {
    if (a.rgba.size() != b.rgba.size()) return -1;
    long differing = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i) differing += a.rgba[i] != b.rgba[i];
    return differing;
}

struct Motion {
    const char* what;
    float renderScale;
    bool walk, count, turn;
};

class KeptPictureTest : public ::testing::TestWithParam<Motion> {
protected:
    void SetUp() override {
        RenderSettings::Reset();
        FramePaths::SetLean(true);
        RenderSettings::SetRenderScale(GetParam().renderScale);
        auto loaded = LoadSceneText(kYard, "yard");
        ASSERT_TRUE(loaded.scene) << loaded.error;
        scene_ = SceneManager::Activate(std::move(loaded.scene));
    }
    void TearDown() override { RenderSettings::Reset(); }

    Engine engine_;
    Scene* scene_ = nullptr;
};

TEST_P(KeptPictureTest, APictureDrawnInPartsIsThePictureDrawnWhole) {
    const Motion& motion = GetParam();
    Image parts;
    long redrawn = 0, pixels = 0;
    {
        GlTestContext gl(kWidth, kHeight);
        ASSERT_TRUE(gl.ok()) << gl.error();
        engine_.Frame(1.0f / 60);
        gl.Draw(*scene_);
        for (int step = 1; step <= 12; ++step) {
            if (motion.walk) scene_->Find("Walker")->SetPosition(Vector3(2, 2, 0.25f * static_cast<float>(step) - 2));
            if (motion.count) scene_->Find("Hud/Count")->GetComponent<ui::Text>()->text = std::to_string(step * 7);
            if (motion.turn && step == 6) scene_->Find("Camera")->SetEulerAngles({44, 1, 0});
            engine_.Frame(1.0f / 60);
            parts = gl.Draw(*scene_);
            redrawn += gl.counts().redrawnPixels;
            pixels += gl.counts().framePixels;
        }
        gl.Draw(*scene_);
        EXPECT_EQ(gl.counts().redrawnPixels, 0) << "nothing changed: nothing is drawn again";
    }
    EXPECT_GT(redrawn, 0);
    EXPECT_LT(redrawn, pixels * 3 / 4) << "a walker, its shadow and a label are a part of the picture";
    GlTestContext fresh(kWidth, kHeight);
    ASSERT_TRUE(fresh.ok()) << fresh.error();
    const Image whole = fresh.Draw(*scene_);
    EXPECT_EQ(fresh.counts().redrawnPixels, fresh.counts().framePixels) << "a new renderer draws it all";
    EXPECT_EQ(DifferingChannels(parts, whole), 0) << "channels differing from the picture drawn whole";
}

INSTANTIATE_TEST_SUITE_P(Motions, KeptPictureTest,
                         ::testing::Values(Motion{"Walker", 1, true, false, false}, Motion{"Label", 1, false, true, false},
                                           Motion{"WalkerAndLabelAtHalfScale", 0.5f, true, true, false},
                                           Motion{"WalkerThenTurn", 1, true, false, true}),
                         [](const ::testing::TestParamInfo<Motion>& motion) { return std::string(motion.param.what); });

}  // namespace
}  // namespace hm
