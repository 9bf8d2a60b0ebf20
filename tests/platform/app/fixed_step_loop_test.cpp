// The game steps at 1/60 s of real time whatever the display draws at: each display frame runs
// the steps real time calls for and then draws once; an input event reaches the step whose
// time it happened in, once; a stall runs a few steps and lets the rest of its time slip.
#include "platform/app/fixed_step_loop.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/app/application.hpp"
#include "platform/app/engine.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/time.hpp"

namespace hm {
namespace {

constexpr double kStep = 1.0 / 60.0;

// Notes, in each step, whether the primary pointer went down or up.
class PointerLog : public Component {
    HM_COMPONENT(PointerLog)
public:
    std::vector<long> downs, ups;
    void Update() override {
        if (Input::GetMouseButtonDown()) downs.push_back(Time::frameCount());
        if (Input::GetMouseButtonUp()) ups.push_back(Time::frameCount());
    }
};

InputEvent Pointer(InputEventType type) {
    InputEvent e;
    e.type = type;
    e.position = {100, 100};
    return e;
}

class FixedStepLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::Reset();
        Scene* scene = SceneManager::Activate(std::make_unique<Scene>("steps"));
        log_ = scene->CreateNode("Log")->AddComponent<PointerLog>();
        engine_.onRender = [this] { ++drawn_; };
        loop_.Start(0);
    }
    void TearDown() override { Application::Reset(); }

    Engine engine_;
    FixedStepLoop loop_{engine_};
    PointerLog* log_ = nullptr;
    int drawn_ = 0;
};

TEST(FixedStepLoop, EveryDisplayRateRunsSixtyStepsASecondAndDrawsEachFrame) {
    for (double hz : {30.0, 50.0, 60.0, 72.0, 90.0, 120.0, 144.0, 240.0}) {
        Engine engine;
        SceneManager::Activate(std::make_unique<Scene>("rates"));
        int drawn = 0;
        engine.onRender = [&] { ++drawn; };
        FixedStepLoop loop(engine);
        loop.Start(0);
        const int frames = static_cast<int>(hz) * 3;
        int mostInOneFrame = 0;
        for (int k = 1; k <= frames; ++k) {
            const DisplayFrameReport r = loop.RunDisplayFrame(k / hz);
            mostInOneFrame = std::max(mostInOneFrame, r.steps);
            EXPECT_EQ(r.slippedSeconds, 0) << hz << " Hz frame " << k;
        }
        EXPECT_EQ(loop.steps(), 180) << hz << " Hz: three seconds are 180 steps";
        EXPECT_EQ(Time::frameCount(), 180);
        EXPECT_NEAR(Time::unscaledTime(), 3.0, 1e-4);
        EXPECT_EQ(mostInOneFrame, static_cast<int>(std::ceil(60.0 / hz - 1e-9))) << hz << " Hz: steps spread evenly";
        EXPECT_GE(drawn, frames - static_cast<int>(std::ceil(hz / 60.0))) << hz << " Hz draws every frame after the first step";
    }
}

// Slow motion lasts as long in real time, and a pause holds the level, at any display rate.
TEST(FixedStepLoop, SlowMotionAndPauseKeepTheirRealTimeAtEveryDisplayRate) {
    struct Case {
        float timeScale;
        bool paused;
        double scaledSeconds;  // after two seconds of real time
    };
    const Case cases[] = {{1, false, 2.0}, {0.25f, false, 0.5}, {0.25f, true, 0}};
    for (double hz : {30.0, 60.0, 144.0}) {
        for (const Case& c : cases) {
            Engine engine;
            SceneManager::Activate(std::make_unique<Scene>("slow"));
            Time::SetTimeScale(c.timeScale);
            Time::SetPaused(c.paused);
            FixedStepLoop loop(engine);
            loop.Start(0);
            for (int k = 1; k <= static_cast<int>(hz) * 2; ++k) loop.RunDisplayFrame(k / hz);
            EXPECT_NEAR(Time::unscaledTime(), 2.0, 1e-4) << hz << " Hz";
            EXPECT_NEAR(Time::time(), c.scaledSeconds, 1e-4) << hz << " Hz, scale " << c.timeScale << (c.paused ? ", paused" : "");
        }
    }
}

TEST_F(FixedStepLoopTest, AnEventReachesTheStepWhoseTimeItHappenedIn) {
    // Step n stands for ((n-1)/60, n/60]. A 30 Hz display runs steps 3 and 4 in its frame at
    // 4/60 s: the press at 2.5/60 s belongs to step 3, the release at 3.5/60 s to step 4.
    loop_.RunDisplayFrame(2 * kStep);
    loop_.Push(Pointer(InputEventType::PointerDown), 2.5 * kStep);
    loop_.Push(Pointer(InputEventType::PointerUp), 3.5 * kStep);
    const DisplayFrameReport r = loop_.RunDisplayFrame(4 * kStep);
    EXPECT_EQ(r.steps, 2);
    EXPECT_EQ(log_->downs, std::vector<long>{3});
    EXPECT_EQ(log_->ups, std::vector<long>{4});
}

TEST_F(FixedStepLoopTest, APressAndReleaseWithinOneStepAreBothSeenOnce) {
    // A quick tap between two frames of a 144 Hz display, both inside step 2.
    loop_.Push(Pointer(InputEventType::PointerDown), 1.2 * kStep);
    loop_.Push(Pointer(InputEventType::PointerUp), 1.6 * kStep);
    for (int k = 1; k <= 144; ++k) loop_.RunDisplayFrame(k / 144.0);
    EXPECT_EQ(log_->downs, std::vector<long>{2});
    EXPECT_EQ(log_->ups, std::vector<long>{2});
}

TEST_F(FixedStepLoopTest, AnEventThatComesLateGoesToTheNextStep) {
    loop_.RunDisplayFrame(5 * kStep);
    // Stamped in step 3's time, which has run: step 6 is the first that can still see it.
    loop_.Push(Pointer(InputEventType::PointerDown), 2.5 * kStep);
    loop_.Push(Pointer(InputEventType::PointerUp), 5.5 * kStep);  // not due until step 6 ends
    loop_.RunDisplayFrame(5.9 * kStep);
    EXPECT_TRUE(log_->downs.empty()) << "no step was due";
    loop_.RunDisplayFrame(7 * kStep);
    EXPECT_EQ(log_->downs, std::vector<long>{6});
    EXPECT_EQ(log_->ups, std::vector<long>{6});
}

TEST_F(FixedStepLoopTest, AStallRunsAFewStepsAndLetsTheRestOfItsTimeSlip) {
    loop_.RunDisplayFrame(kStep);
    loop_.Push(Pointer(InputEventType::PointerDown), 0.5);  // during a stall of a second
    const DisplayFrameReport stalled = loop_.RunDisplayFrame(1 + kStep);
    EXPECT_EQ(stalled.steps, FixedStepLoop::kMostStepsPerDisplayFrame);
    EXPECT_NEAR(stalled.slippedSeconds, 1 - FixedStepLoop::kMostStepsPerDisplayFrame * kStep, 1e-9);
    EXPECT_EQ(log_->downs, std::vector<long>{2}) << "the slipped time's press reaches the first step that runs";
    const DisplayFrameReport next = loop_.RunDisplayFrame(1 + 2 * kStep);
    EXPECT_EQ(next.steps, 1) << "after the slip, the steps keep pace again";
}

TEST_F(FixedStepLoopTest, TheStepLimitAndAQuitStopTheSteps) {
    loop_.SetStepLimit(10);
    loop_.RunDisplayFrame(0.5);
    loop_.RunDisplayFrame(1.0);
    EXPECT_EQ(loop_.steps(), 10);
    EXPECT_TRUE(loop_.finished());

    loop_.SetStepLimit(std::nullopt);
    EXPECT_FALSE(loop_.finished());
    Application::Quit();
    EXPECT_EQ(loop_.RunDisplayFrame(1.1).steps, 0);
    EXPECT_TRUE(loop_.finished());
}

TEST_F(FixedStepLoopTest, NothingIsDrawnBeforeAScenesFirstStep) {
    EXPECT_FALSE(loop_.RunDisplayFrame(0.5 * kStep).drawn) << "no step yet";
    EXPECT_TRUE(loop_.RunDisplayFrame(1.0 * kStep).drawn);
    EXPECT_TRUE(loop_.RunDisplayFrame(1.5 * kStep).drawn) << "a frame between two steps draws the last one";
    EXPECT_EQ(drawn_, 2);
}

}  // namespace
}  // namespace hm
