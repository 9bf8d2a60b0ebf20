// Delayed and periodic actions: scaled time, ownership, end of frame.
#include <gtest/gtest.h>

#include "platform/app/engine.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/routines.hpp"
#include "platform/core/time.hpp"
#include "support/probe_components.hpp"

namespace hm {
namespace {

using test::Probe;

// The scene belongs to SceneManager and the owner to the scene, so both pointers are plain. SetUp
// activates a new scene for each test, which also puts the time scale back to 1.
class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = SceneManager::Activate(std::make_unique<Scene>("routines"));
        owner = scene->CreateNode("Owner")->AddComponent<Probe>();
    }
    Engine engine;
    Scene* scene = nullptr;
    Probe* owner = nullptr;
};

TEST_F(RoutineTest, AfterWaitsScaledSecondsAndRunsOnce) {
    int runs = 0;
    Routines::After(*owner, 1.0f, [&] { ++runs; });
    Time::SetTimeScale(0.5f);
    engine.RunFrames(60, 1.0f / 60);  // one real second is half a game second
    EXPECT_EQ(runs, 0) << "must not have fired yet";
    // Together 121 frames at half speed make about 1.008 game seconds. The extra frame leaves room
    // for rounding in the sum of the frame times.
    engine.RunFrames(61, 1.0f / 60);
    EXPECT_EQ(runs, 1);
    // Another game second goes by, enough for a second run if the routine repeated.
    engine.RunFrames(120, 1.0f / 60);
    EXPECT_EQ(runs, 1);
}

TEST_F(RoutineTest, ATimeScaleOfZeroHoldsScaledRoutinesButNotUnscaledOnes) {
    int scaled = 0, unscaled = 0;
    Routines::After(*owner, 0.5f, [&] { ++scaled; });
    Routines::AfterUnscaled(*owner, 0.5f, [&] { ++unscaled; });
    Time::SetTimeScale(0);
    // One real second passes but no game time, so just the unscaled delay of 0.5 s can end.
    engine.RunFrames(60, 1.0f / 60);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(unscaled, 1);
}

TEST_F(RoutineTest, PeriodicRoutinesRepeatUntilStopped) {
    int ticks = 0;
    RoutineId id = Routines::Every(*owner, 0.2f, [&] { ++ticks; });
    engine.RunFrames(61, 1.0f / 60);  // just over one second
    // 61 frames are about 1.017 s, which holds five periods of 0.2 s. The sixth would be due at
    // 1.2 s.
    EXPECT_EQ(ticks, 5);
    Routines::Stop(id);
    engine.RunFrames(60, 1.0f / 60);
    EXPECT_EQ(ticks, 5);
}

TEST_F(RoutineTest, ARoutineEndsWithItsOwner) {
    int runs = 0;
    Routines::After(*owner, 0.1f, [&] { ++runs; });
    Routines::Every(*owner, 0.05f, [&] { ++runs; });
    // Destroyed before the first frame, when neither routine is due. The 30 frames then cover 0.5
    // s, well past both delays.
    scene->Destroy(&owner->node());
    engine.RunFrames(30, 1.0f / 60);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(Routines::Count(), 0u);
}

TEST_F(RoutineTest, ARoutineEndsWhenItsNodeIsDeactivated) {
    int runs = 0;
    Routines::After(*owner, 0.1f, [&] { ++runs; });
    owner->node().SetActive(false);
    engine.RunFrames(30, 1.0f / 60);
    // Activating the node again does not bring the routine back: deactivation ended it, it did not
    // pause it.
    owner->node().SetActive(true);
    engine.RunFrames(30, 1.0f / 60);
    EXPECT_EQ(runs, 0);
}

TEST_F(RoutineTest, EndOfFrameRunsAfterLateUpdateAndARoutineMayStartAnother) {
    std::vector<std::string> order;
    owner->onUpdate = [&](Probe& self) {
        self.onUpdate = nullptr;
        Routines::AtEndOfFrame(self, [&] {
            order.push_back("end");
            // Even with no delay the new routine waits for the next frame and does not join the
            // end of frame pass that started it.
            Routines::After(*owner, 0, [&] { order.push_back("next"); });
        });
    };
    engine.Frame(1.0f / 60);
    EXPECT_EQ(order, std::vector<std::string>{"end"});
    engine.Frame(1.0f / 60);
    EXPECT_EQ(order, (std::vector<std::string>{"end", "next"}));
}

TEST(TimeTest, DeltaTimeIsTheFixedStepInsideFixedUpdateAndScaledOutside) {
    Engine engine;
    Time::SetTimeScale(2);
    Time::BeginFrame(0.01f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.01f);
    Time::SetInFixedStep(true);
    EXPECT_FLOAT_EQ(Time::deltaTime(), Time::fixedDeltaTime());
    Time::SetInFixedStep(false);
    Time::SetTimeScale(500);
    // The scale is held between 0 and 100: 500 becomes 100, and -1 becomes 0.
    EXPECT_FLOAT_EQ(Time::timeScale(), 100);
    Time::SetTimeScale(-1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
}

}  // namespace
}  // namespace hm
