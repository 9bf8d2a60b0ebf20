// The camera shake: it moves the camera about its rest pose, grows over the fade-in, dies
// away over the fade-out and comes back exactly to rest; switched off it lets go of the
// camera; its noise comes from the game's random source, so a run repeats.
#include "platform/render/camera_shake.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/app/engine.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/node.hpp"
#include "platform/core/random.hpp"
#include "platform/core/time.hpp"

namespace hm {
namespace {

constexpr float kFrame = 1.0f / 60;
const Vector3 kStart{0, 5, -10};

class CameraShakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::Seed(7);
        SceneLoadResult load = LoadSceneText(R"({"nodes": [{"name": "Camera", "position": [0, 5, -10],
            "rotation": [20, 0, 0], "components": [{"component": "CameraShake"}]}]})",
                                             "shake.json");
        ASSERT_TRUE(load.scene) << load.error;
        SceneManager::Activate(std::move(load.scene));
        engine_.Frame(kFrame);
        ASSERT_TRUE(CameraShake::Instance);
        shake_ = CameraShake::Instance.Get();
        camera_ = &shake_->node();
    }
    void TearDown() override {
        SceneManager::Shutdown();
        Time::SetTimeScale(1);
    }

    float Offset() const { return (camera_->localPosition() - shake_->restPosition).magnitude(); }
    // The distance from rest after each of `frames` frames.
    std::vector<float> Run(int frames) {
        std::vector<float> offsets;
        for (int i = 0; i < frames; ++i) {
            engine_.Frame(kFrame);
            offsets.push_back(Offset());
        }
        return offsets;
    }
    std::vector<Vector3> Path(int frames) {
        std::vector<Vector3> path;
        for (int i = 0; i < frames; ++i) {
            engine_.Frame(kFrame);
            path.push_back(camera_->localPosition());
        }
        return path;
    }

    Engine engine_;
    CameraShake* shake_ = nullptr;
    Node* camera_ = nullptr;
};

// The largest distance from rest that a shake of this magnitude can reach at full strength.
float Reach(const CameraShake& shake, float magnitude) {
    return magnitude * shake.positionInfluence.magnitude();
}

TEST_F(CameraShakeTest, TheRestPoseIsWhereTheCameraStoodWhenItWoke) {
    EXPECT_EQ(shake_->restPosition, kStart);
    EXPECT_EQ(shake_->restRotation, camera_->localRotation());
    const Vector3 forward = shake_->restRotation * Vector3(0, 0, 1);
    EXPECT_NEAR(forward.y, -std::sin(20 * M_PI / 180), 1e-5) << "pitched down 20 degrees";
    Run(30);
    EXPECT_EQ(camera_->localPosition(), kStart) << "no shake, no movement";
    // Placed by the level after waking: an idle shake does not pull it back, nor does
    // switching it off.
    camera_->SetLocalPosition({1, 2, 3});
    Run(5);
    shake_->SetOn(false);
    EXPECT_EQ(camera_->localPosition(), Vector3(1, 2, 3));
}

TEST_F(CameraShakeTest, AShotsShakeGrowsOverTheFadeInDiesOverTheFadeOutAndEndsAtRest) {
    shake_->ShakeOnce(4, 4, 0.1f, 1);
    const float reach = Reach(*shake_, 4);
    std::vector<float> offsets = Run(70);  // 1.1 s and a bit
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        const float t = (i + 1) * kFrame;
        const float envelope = t < 0.1f ? t / 0.1f : std::max(0.0f, 1 - (t - 0.1f) / 1.0f);
        EXPECT_LE(offsets[i], reach * envelope + 1e-4f) << "frame " << i;
    }
    float early = 0, late = 0;
    for (int i = 6; i < 30; ++i) early = std::max(early, offsets[i]);
    for (int i = 50; i < 64; ++i) late = std::max(late, offsets[i]);
    EXPECT_GT(early, 0.2f * reach) << "the camera really shakes";
    EXPECT_LT(late, early);
    EXPECT_EQ(offsets.back(), 0);
    EXPECT_EQ(camera_->localPosition(), kStart);
    EXPECT_EQ(camera_->localRotation(), shake_->restRotation);
    EXPECT_EQ(shake_->activeShakes(), 0);
}

TEST_F(CameraShakeTest, TheSameSeedShakesTheSameWayAndAnotherSeedDifferently) {
    Random::Seed(99);
    shake_->ShakeOnce(4, 4, 0.1f, 1);
    std::vector<Vector3> first = Path(40);
    Run(40);
    Random::Seed(99);
    shake_->ShakeOnce(4, 4, 0.1f, 1);
    EXPECT_EQ(Path(40), first);
    Run(40);
    Random::Seed(100);
    shake_->ShakeOnce(4, 4, 0.1f, 1);
    EXPECT_NE(Path(40), first);
}

TEST_F(CameraShakeTest, SwitchedOffItLetsGoOfTheCameraAndAShotAfterArrivalShakesAboutTheNewRest) {
    shake_->ShakeOnce(4, 4, 0.1f, 1);
    Run(10);
    shake_->SetOn(false);
    EXPECT_EQ(camera_->localPosition(), kStart) << "switching off puts the camera back at rest";
    EXPECT_EQ(shake_->activeShakes(), 0);
    // The follower moves the camera while the shake is off; the shake leaves it alone.
    const Vector3 arrival{6, 5, 2};
    camera_->SetLocalPosition(arrival);
    shake_->ShakeOnce(4, 4, 0.1f, 1);
    Run(10);
    EXPECT_EQ(camera_->localPosition(), arrival);
    // On arrival the rest moves to the camera and the shake comes back on.
    shake_->SetRestPosition(camera_->localPosition());
    shake_->SetOn(true);
    shake_->ShakeOnce(4, 4, 0.1f, 1);
    const float reach = Reach(*shake_, 4);
    for (float offset : Run(30)) EXPECT_LE((offset), reach + 1e-4f);
    EXPECT_LE((camera_->localPosition() - arrival).magnitude(), reach);
    Run(50);
    EXPECT_EQ(camera_->localPosition(), arrival);
}

TEST_F(CameraShakeTest, ShakesAddUpAndSlowMotionStretchesThem) {
    shake_->ShakeOnce(4, 4, 0.1f, 1);
    shake_->ShakeOnce(2, 10, 0, 0.5f);
    EXPECT_EQ(shake_->activeShakes(), 2);
    Run(33);
    EXPECT_EQ(shake_->activeShakes(), 1) << "the short one has ended";
    Run(40);
    EXPECT_EQ(shake_->activeShakes(), 0);
    Time::SetTimeScale(0.5f);
    shake_->ShakeOnce(4, 4, 0.1f, 1);
    Run(100);  // 1.67 s of real time, 0.83 s of game time
    EXPECT_EQ(shake_->activeShakes(), 1);
    Run(40);
    EXPECT_EQ(shake_->activeShakes(), 0);
}

TEST_F(CameraShakeTest, AShakeThatIsNotANumberIsIgnored) {
    for (float bad : {std::nanf(""), INFINITY}) {
        shake_->ShakeOnce(bad, 4, 0.1f, 1);
        shake_->ShakeOnce(4, bad, 0.1f, 1);
        shake_->ShakeOnce(4, 4, bad, 1);
        shake_->ShakeOnce(4, 4, 0.1f, bad);
    }
    EXPECT_EQ(shake_->activeShakes(), 0);
    shake_->ShakeOnce(4, 4, -1, -1);  // no fades at all: nothing to see, and nothing breaks
    Run(2);
    EXPECT_EQ(camera_->localPosition(), kStart);
}

}  // namespace
}  // namespace hm
