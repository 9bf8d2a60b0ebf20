// The main camera is kept between calls, and every change that can make another camera the
// main one is seen at once.
#include <gtest/gtest.h>

#include "platform/app/engine.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/render/camera.hpp"

namespace hm {
namespace {

// Drives the main camera lookup through the changes that can move it to another camera, and reads
// the answer by node name after each one. The scene's node order matters, since the first usable
// camera tagged MainCamera wins. The steps of the first test build on each other: each starts from
// the tags and nodes the previous one left.
constexpr const char* kTwoCameras = R"({"name": "Cameras", "nodes": [
  {"name": "Untagged", "components": [{"component": "Camera"}]},
  {"name": "First", "tag": "MainCamera", "components": [{"component": "Camera"}]},
  {"name": "Second", "tag": "MainCamera", "components": [{"component": "Camera"}]}]})";

class MainCamera : public ::testing::Test {
protected:
    void TearDown() override { SceneManager::Shutdown(); }
    // The scene manager takes ownership of the scene, so the returned pointer is only borrowed.
    // One frame runs before the scene is handed back.
    Scene* Load(const char* text) {
        SceneLoadResult r = LoadSceneText(text, "cameras.json");
        EXPECT_TRUE(r.scene) << r.error;
        Scene* scene = SceneManager::Activate(std::move(r.scene));
        engine_.Frame(1.0f / 60);
        return scene;
    }
    // The text belongs to the node's name, so compare it before that node is renamed or destroyed.
    static const char* MainName() { return Camera::main() ? Camera::main()->node().name().c_str() : "none"; }

    Engine engine_;
};

TEST_F(MainCamera, FollowsActivityEnablingTagsAndDestruction) {
    Scene* scene = Load(kTwoCameras);
    EXPECT_STREQ(MainName(), "First");
    EXPECT_EQ(Camera::main(), Camera::main());

    scene->Find("First")->SetActive(false);
    EXPECT_STREQ(MainName(), "Second");
    // First takes over again although Second was already the main camera: scene order decides, not
    // who held the place last.
    scene->Find("First")->SetActive(true);
    EXPECT_STREQ(MainName(), "First");

    scene->Find("First")->GetComponent<Camera>()->SetEnabled(false);
    EXPECT_STREQ(MainName(), "Second");
    scene->Find("First")->GetComponent<Camera>()->SetEnabled(true);
    EXPECT_STREQ(MainName(), "First");

    scene->Find("First")->SetTag("Untagged");
    EXPECT_STREQ(MainName(), "Second");
    scene->Find("Untagged")->SetTag("MainCamera");
    EXPECT_STREQ(MainName(), "Untagged") << "the first camera in the scene tagged MainCamera";

    scene->Destroy(scene->Find("Untagged"));
    // The answer is read only after a frame has followed the Destroy call.
    engine_.Frame(1.0f / 60);
    EXPECT_STREQ(MainName(), "Second");
    scene->Destroy(scene->Find("Second"));
    engine_.Frame(1.0f / 60);
    // First is still in the scene, but it lost its tag above and so does not count.
    EXPECT_STREQ(MainName(), "none");
}

TEST_F(MainCamera, IsTheActiveScenesOwn) {
    Load(kTwoCameras);
    EXPECT_STREQ(MainName(), "First");
    Load(R"({"name": "Other", "nodes": [{"name": "Other", "tag": "MainCamera", "components": [{"component": "Camera"}]}]})");
    EXPECT_STREQ(MainName(), "Other");
    Load(R"({"name": "Empty", "nodes": []})");
    EXPECT_STREQ(MainName(), "none");
}

}  // namespace
}  // namespace hm
