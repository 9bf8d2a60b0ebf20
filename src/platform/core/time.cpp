/*
 * Advances the shared clocks once per frame.
 */
#include "platform/core/time.hpp"

#include <algorithm>
#include <cmath>

namespace hm {

void Time::SetTimeScale(float scale) {
    // NaN would pass through clamp and spoil time_ for good, so the old scale stays.
    if (!std::isfinite(scale)) return;
    timeScale_ = std::clamp(scale, 0.0f, 100.0f);
}

void Time::Reset() {
    deltaTime_ = unscaledDeltaTime_ = 0;
    fixedDeltaTime_ = 0.02f;
    timeScale_ = 1;
    time_ = unscaledTime_ = fixedTime_ = 0;
    frameCount_ = 0;
    inFixedStep_ = false;
    paused_ = false;
}

void Time::BeginFrame(float unscaledFrameSeconds) {
    // A negative frame time counts as 0, so neither clock runs backwards.
    unscaledDeltaTime_ = std::max(0.0f, unscaledFrameSeconds);
    deltaTime_ = unscaledDeltaTime_ * effectiveTimeScale();
    unscaledTime_ += unscaledDeltaTime_;
    time_ += deltaTime_;
    ++frameCount_;
}

}  // namespace hm
