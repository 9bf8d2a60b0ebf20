// The camera follows the player at its offset while told to, and never turns.
#include "level/camera_controller.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/app/engine.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/log.hpp"
#include "player/player_controller.hpp"

namespace hm {
namespace {

class CameraControllerTest : public ::testing::Test {
protected:
    // The active scene lives in SceneManager, not in the fixture, so it has to be shut down here
    // or it would last into the next test.
    void TearDown() override { SceneManager::Shutdown(); }

    // Loads a camera at (0, 10, 0) and a selected player at (2, 0, 8), so with the offset (0, 4,
    // -6) the camera's goal is (2, 4, 2). The returned reference is good only while this scene is
    // loaded.
    CameraController& Start(float smoothnees) {
        const std::string text = R"({"nodes": [
          {"name": "Level", "components": [{"component": "GameManager"}]},
          {"name": "Camera", "position": [0, 10, 0], "rotation": [30, 0, 0], "components": [
            {"component": "CameraController", "offset": [0, 4, -6], "smoothnees": )" + std::to_string(smoothnees) + R"(}]},
          {"name": "Rio", "position": [2, 0, 8], "components": [{"component": "PlayerController", "imISelected": true}]}]})";
        SceneLoadResult r = LoadSceneText(text, "camera.json");
        EXPECT_TRUE(r.scene) << r.error;
        SceneManager::Activate(std::move(r.scene));
        // One frame runs before Instance is read. The camera has not been told to follow yet, so
        // it is still at its starting place when a test gets it.
        engine_.Frame(0.02f);
        EXPECT_TRUE(CameraController::Instance);
        return *CameraController::Instance;
    }

    Engine engine_;
};

TEST_F(CameraControllerTest, StandsStillUntilToldToFollow) {
    CameraController& camera = Start(100);
    engine_.RunFrames(5, 0.02f);
    EXPECT_EQ(camera.Position(), (Vector3{0, 10, 0}));
}

TEST_F(CameraControllerTest, ARateOfAFullStepOrMoreJumpsToThePlayerPlusOffsetWithoutTurning) {
    CameraController& camera = Start(50);  // 50 × 0.02 s = 1
    // A copy taken before the step, to compare with the rotation afterwards.
    const Quaternion rotation = camera.node().rotation();
    camera.FollowPlayer = true;
    LogCapture log;
    engine_.Frame(0.02f);
    EXPECT_TRUE(log.Contains("Following"));
    // The player's (2, 0, 8) plus the offset (0, 4, -6), reached in a single step.
    EXPECT_EQ(camera.Position(), (Vector3{2, 4, 2}));
    EXPECT_EQ(camera.node().rotation(), rotation);
}

TEST_F(CameraControllerTest, ASmallerRateClosesThatShareOfTheGapEachStep) {
    CameraController& camera = Start(10);  // 10 × 0.02 s = 0.2 of the way per step
    camera.FollowPlayer = true;
    engine_.Frame(0.02f);
    const Vector3 p = camera.Position();
    // A fifth of each gap is closed: x goes 0 + 0.2 × 2 = 0.4, y goes 10 + 0.2 × (4 - 10) = 8.8,
    // and z goes 0 + 0.2 × 2 = 0.4. The tolerance is there because 0.2 has no exact float form.
    EXPECT_NEAR(p.x, 0.4f, 1e-4f);
    EXPECT_NEAR(p.y, 8.8f, 1e-4f);
    EXPECT_NEAR(p.z, 0.4f, 1e-4f);
}

}  // namespace
}  // namespace hm
