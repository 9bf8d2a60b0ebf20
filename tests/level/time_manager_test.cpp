// Slow motion: the time scale from the slowdown factor climbing by unscaled time, the
// countdown fill running down, the stop after the slow motion's real seconds, the fill left
// by the stock, and the countdown held while the level is paused; the same real seconds on
// every display.
#include "level/time_manager.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "platform/app/engine.hpp"
#include "platform/app/fixed_step_loop.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/time.hpp"
#include "platform/store/preference_store.hpp"
#include "support/installed_profile.hpp"
#include "platform/ui/image.hpp"
#include "profile/player_prefs_keys.hpp"
#include "profile/profile_keys.hpp"
#include "profile/zorvik_player_prefs.hpp"

namespace hm {
namespace {

// Runs slow motion on an engine stepped by hand in frames of this length, over a scene that holds
// one TimeManager and one ring image. Each test passes the ring to DoSlowmotion, lets a number of
// frames go by through Seconds, and then reads the global time scale, the ring's fill or
// IsInSlowmotion. Where the fill at the end matters, the stock is written to the preferences
// before the call.
constexpr float kFrame = 0.01f;

class SlowMotion : public ::testing::Test {
protected:
    void SetUp() override {
        SceneLoadResult r = LoadSceneText(R"({"nodes": [
          {"name": "Time", "components": [{"component": "TimeManager"}]},
          {"name": "Ring", "components": [{"component": "Image", "fillMethod": 1}]}]})",
                                          "slow.json");
        ASSERT_TRUE(r.scene) << r.error;
        Scene* scene = SceneManager::Activate(std::move(r.scene));
        // One frame runs before the components are fetched. Both pointers refer into the active
        // scene, so they must not be used after TearDown has shut it down.
        engine_.Frame(kFrame);
        time_ = scene->Find("Time")->GetComponent<TimeManager>();
        ring_ = scene->Find("Ring")->GetComponent<ui::Image>();
    }
    void TearDown() override {
        SceneManager::Shutdown();
    }
    // Adding a half rounds to the nearest frame: 0.98 / 0.01 may come out just under 98, and the
    // bare cast would then run 97.
    void Seconds(float s) { engine_.RunFrames(static_cast<int>(s / kFrame + 0.5f), kFrame); }

    testing::InstalledProfile profile_;
    Engine engine_;
    TimeManager* time_ = nullptr;
    ui::Image* ring_ = nullptr;
};

TEST_F(SlowMotion, TheScaleClimbsFromTheFactorForTwoRealSecondsThenNormalTimeReturns) {
    ZorvikPlayerPrefs::SetInt(PlayerPrefsKeys::Slowmotion, 1);
    time_->DoSlowmotion(ring_);
    EXPECT_TRUE(time_->IsInSlowmotion);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.05f);
    Seconds(1);
    // The scale gains 0.2 per real second: 0.05 + 0.2 * 1 = 0.25 here, and 0.05 + 0.2 * 1.98 =
    // 0.446 below. The fill has lost one of its two seconds.
    EXPECT_NEAR(Time::timeScale(), 0.25f, 1e-3f);
    EXPECT_NEAR(ring_->fillAmount, 0.5f, 1e-3f);
    Seconds(0.98f);
    EXPECT_TRUE(time_->IsInSlowmotion) << "must not have stopped yet";
    EXPECT_NEAR(Time::timeScale(), 0.446f, 1e-3f);
    // 1 + 0.98 + 0.04 = 2.02 s, just past the limit of 2 s.
    Seconds(0.04f);
    EXPECT_FALSE(time_->IsInSlowmotion);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(ring_->fillAmount, 1) << "slow-motion stock left: the button is full again";
    EXPECT_EQ(time_->radialSlider.Get(), nullptr);
}

// The game steps at 1/60 s of real time whatever the phone draws at: the slow motion's two
// seconds are two seconds at 30 Hz as at 144 Hz.
TEST_F(SlowMotion, LastsItsRealSecondsOnEveryDisplay) {
    ZorvikPlayerPrefs::SetInt(PlayerPrefsKeys::Slowmotion, 1);
    for (double hz : {30.0, 60.0, 90.0, 144.0}) {
        time_->DoSlowmotion(ring_);
        FixedStepLoop loop(engine_);
        loop.Start(0);
        double stopped = 0;
        for (int k = 1; k <= static_cast<int>(hz) * 3 && stopped == 0; ++k) {
            loop.RunDisplayFrame(k / hz);
            if (!time_->IsInSlowmotion) stopped = k / hz;
        }
        EXPECT_NEAR(stopped, 2.0, 1.0 / 60 + 1.0 / hz) << hz << " Hz";
    }
}

TEST_F(SlowMotion, TheFillStaysEmptyAfterTheLastUse) {
    ZorvikPlayerPrefs::SetInt(PlayerPrefsKeys::Slowmotion, 0);
    time_->DoSlowmotion(ring_);
    Seconds(2.1f);
    EXPECT_EQ(ring_->fillAmount, 0);
}

TEST_F(SlowMotion, AnEarlyStopRestoresNormalTimeAtOnce) {
    time_->DoSlowmotion(ring_);
    Seconds(0.3f);
    time_->StopSlowMotion();
    EXPECT_FALSE(time_->IsInSlowmotion);
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(SlowMotion, APausedLevelHoldsTheCountdownAndItsScale) {
    time_->DoSlowmotion(ring_);
    Seconds(0.5f);
    const float scale = Time::timeScale();
    const float fill = ring_->fillAmount;
    Time::SetPaused(true);
    // Longer than a whole slow motion, so a countdown that ignored the pause would have ended.
    Seconds(5);
    EXPECT_TRUE(time_->IsInSlowmotion);
    EXPECT_EQ(Time::timeScale(), scale);
    EXPECT_EQ(ring_->fillAmount, fill);
    Time::SetPaused(false);
    Seconds(1.4f);
    EXPECT_TRUE(time_->IsInSlowmotion) << "1.9 of its 2 real seconds have run";
    Seconds(0.2f);
    EXPECT_FALSE(time_->IsInSlowmotion);
}

}  // namespace
}  // namespace hm
