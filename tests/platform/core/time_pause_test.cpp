// A paused game stands still in scaled time, whatever the time scale: no physics step,
// delayed or periodic action, scaled tween or scaled frame time advances, while unscaled
// time and its tweens run on; resuming goes on from where it stood. A loaded scene starts
// unpaused at time scale 1.
#include <gtest/gtest.h>

#include "platform/app/engine.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/routines.hpp"
#include "platform/core/time.hpp"
#include "platform/tween/tweens.hpp"

namespace hm {
namespace {

class StepCounter : public Component {
    HM_COMPONENT(StepCounter)
public:
    int steps = 0;
    float scaledSeconds = 0;
    void FixedUpdate() override { ++steps; }
    void Update() override { scaledSeconds += Time::deltaTime(); }
};

TEST(TimePause, APausedGameHoldsEverythingScaledAndRunsWhatIsUnscaled) {
    Engine engine;
    Scene* scene = SceneManager::Activate(std::make_unique<Scene>("pause"));
    Node* node = scene->CreateNode("Node");
    StepCounter* counter = node->AddComponent<StepCounter>();
    Node* scaled = scene->CreateNode("Scaled");
    Node* unscaled = scene->CreateNode("Unscaled");
    scaled->SetLocalScale(Vector3::zero());
    unscaled->SetLocalScale(Vector3::zero());
    int delayed = 0, periodic = 0;
    Routines::After(*counter, 0.5f, [&] { ++delayed; });
    Routines::Every(*counter, 0.2f, [&] { ++periodic; });
    engine.Frame(0.1f);
    const int stepsBefore = counter->steps;
    ASSERT_GT(stepsBefore, 0);

    Time::SetTimeScale(0.5f);  // a slow motion running when the game pauses
    Time::SetPaused(true);
    Tweens::Scale(*scaled, 1, 1);
    Tweens::Scale(*unscaled, 1, 1).SetUpdate(true);
    const float scaledBefore = counter->scaledSeconds;
    engine.RunFrames(300, 0.02f);  // six real seconds
    EXPECT_EQ(counter->steps, stepsBefore) << "no physics step";
    EXPECT_EQ(counter->scaledSeconds, scaledBefore);
    EXPECT_EQ(delayed, 0);
    EXPECT_EQ(periodic, 0);
    EXPECT_EQ(scaled->localScale().x, 0);
    EXPECT_EQ(unscaled->localScale().x, 1) << "the pause panel's tweens run";
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f) << "the slow motion's scale is kept";

    Time::SetPaused(false);
    engine.RunFrames(50, 0.02f);  // half a game second at 0.5
    EXPECT_GT(counter->steps, stepsBefore);
    EXPECT_EQ(delayed, 1) << "0.1 s had passed before the pause, 0.5 s after it";
    EXPECT_GE(periodic, 2);
    EXPECT_GT(scaled->localScale().x, 0);
}

TEST(TimePause, ALoadedSceneStartsUnpausedAtNormalSpeed) {
    Engine engine;
    SceneManager::Activate(std::make_unique<Scene>("slowed"));
    Time::SetTimeScale(0.05f);
    Time::SetPaused(true);
    SceneManager::Activate(std::make_unique<Scene>("next"));
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(Time::paused());
}

}  // namespace
}  // namespace hm
