// The sandbox's straw targets: one hit takes them down for good.
#include "enemy/training_dummy.hpp"

#include <gtest/gtest.h>

#include "platform/app/engine.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/collider.hpp"

namespace hm {
namespace {

constexpr float kFrame = 1.0f / 60;

// Loads the real dummy prefab and reaches the TrainingDummy from its head node through
// EnemyTarget::FindFor. The tests then hit it directly and watch the head's position as it falls.
class TrainingDummyTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneLoadResult load = LoadSceneText(R"({"nodes": [
          {"prefab": "prefabs/level/target_dummy.json", "name": "Dummy", "position": [2, 0, 10],
           "rotation": [0, -20, 0]}]})", "dummy.json");
        ASSERT_TRUE(load.scene) << load.error;
        scene_ = SceneManager::Activate(std::move(load.scene));
        engine_.Frame(kFrame);
        head_ = scene_->Find("Dummy/Head");
        ASSERT_NE(head_, nullptr);
        // The cast gives null if the target found is of another type, and the check below then
        // stops the test.
        dummy_ = dynamic_cast<TrainingDummy*>(EnemyTarget::FindFor(head_));
        ASSERT_NE(dummy_, nullptr) << "the head zone leads to the dummy";
    }
    void TearDown() override { SceneManager::Shutdown(); }
    void Seconds(float seconds) { engine_.RunFrames(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }
    // The argument true takes in inactive nodes as well. Only the enabled flag is counted, so a
    // collider that was switched off is visited but adds nothing.
    int LiveZones() const {
        int live = 0;
        for (Collider* zone : scene_->Find("Dummy")->GetComponentsInChildren<Collider>(true)) live += zone->enabled();
        return live;
    }

    Engine engine_;
    Scene* scene_ = nullptr;
    Node* head_ = nullptr;
    TrainingDummy* dummy_ = nullptr;
};

TEST_F(TrainingDummyTest, StandsAliveWithItsZonesLiveUntilHit) {
    EXPECT_FALSE(dummy_->IsDead());
    EXPECT_EQ(LiveZones(), 2) << "head and body";
    dummy_->ToTrackingMode();  // a shot's noise: a dummy cannot hear
    Seconds(1);
    EXPECT_FALSE(dummy_->IsDead());
    EXPECT_NEAR(head_->position().y, 1.7f, 1e-4f);
}

TEST_F(TrainingDummyTest, AHitKillsItSwitchesItsZonesOffAndTipsItOverAwayFromTheShot) {
    dummy_->TakeDamage(100, Vector3{0, 0, 30}, Vector3{});
    EXPECT_TRUE(dummy_->IsDead());
    EXPECT_EQ(LiveZones(), 0) << "a second bullet passes through";
    // Taken after the hit but before another frame has run, so the dummy is still upright.
    const Vector3 standing = head_->position();
    Seconds(1);
    EXPECT_FLOAT_EQ(dummy_->FallProgress(), 1);
    EXPECT_LT(head_->position().y, 0.4f) << "lying on the ground";
    // The head stands about 1.7 high. Tipped over the foot it ends up nearly that far along the
    // shot, so 1.2 leaves room for a dummy not lying quite flat.
    EXPECT_GT(head_->position().z, standing.z + 1.2f) << "it falls along the shot";
    EXPECT_NEAR(head_->position().x, standing.x, 0.05f);
    EXPECT_NEAR(scene_->Find("Dummy")->position().z, 10, 1e-4f) << "pivoting on its foot";

    const Vector3 down = head_->position();
    // This push goes sideways along x. If it restarted or turned the fall, the head would leave
    // its resting place.
    dummy_->TakeDamage(100, Vector3{30, 0, 0}, Vector3{});  // hit again: nothing changes
    Seconds(0.5f);
    EXPECT_NEAR(head_->position().x, down.x, 1e-4f);
    EXPECT_NEAR(head_->position().z, down.z, 1e-4f);
}

TEST_F(TrainingDummyTest, AHitWithoutAPushTipsItBackwards) {
    // The dummy is turned by -20 degrees, so its backward direction lies on no world axis and has
    // to be taken from the node.
    const Vector3 back = scene_->Find("Dummy")->forward() * -1.0f;
    dummy_->TakeDamage(100, Vector3{}, Vector3{});
    Seconds(1);
    EXPECT_LT(head_->position().y, 0.4f);
    const Vector3 fall = head_->position() - scene_->Find("Dummy")->position();
    // The dot product measures how far the head lies from the foot along the backward direction.
    // Sideways movement does not add to it.
    EXPECT_GT(fall.x * back.x + fall.z * back.z, 1.2f);
}

}  // namespace
}  // namespace hm
