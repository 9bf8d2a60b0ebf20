// Game time. Scaled time (timeScale in [0, 100]) drives gameplay; unscaled time drives
// what must not slow down (slow motion's own countdown, pause-menu animations).
//
// Paused, scaled time stands still whatever the time scale: no physics step, routine,
// scaled tween or animation advances, while unscaled time (the pause panel's tweens) runs
// on. The time scale itself is kept, so a slow motion resumes where it was.
#pragma once

namespace hm {

class Time {
public:
    // The fixed step inside FixedUpdate, else the scaled frame time, in seconds.
    static float deltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float scale);
    static bool paused() { return paused_; }
    static void SetPaused(bool paused) { paused_ = paused; }
    // What scaled time advances by per unscaled second: 0 while paused, else timeScale.
    static float effectiveTimeScale() { return paused_ ? 0.0f : timeScale_; }
    // Scaled seconds since the engine started.
    static double time() { return time_; }
    static double unscaledTime() { return unscaledTime_; }
    static long frameCount() { return frameCount_; }
    static bool inFixedStep() { return inFixedStep_; }
    // At most this many physics steps run in one frame (a long frame drops the rest).
    static constexpr int kMaxFixedStepsPerFrame = 8;

    // The engine's side.
    static void Reset();
    static void BeginFrame(float unscaledFrameSeconds);
    static void SetInFixedStep(bool inside) { inFixedStep_ = inside; }
    static void AdvanceFixed() { fixedTime_ += fixedDeltaTime_; }
    static double fixedTime() { return fixedTime_; }

private:
    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline float fixedDeltaTime_ = 0.02f;
    static inline float timeScale_ = 1;
    static inline double time_ = 0;
    static inline double unscaledTime_ = 0;
    static inline double fixedTime_ = 0;
    static inline long frameCount_ = 0;
    static inline bool inFixedStep_ = false;
    static inline bool paused_ = false;
};

}  // namespace hm
