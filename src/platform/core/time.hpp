// Game time. Scaled time (timeScale in [0, 100]) drives gameplay; unscaled time drives
// what must not slow down (slow motion's own countdown, pause-menu animations).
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
};

}  // namespace hm
