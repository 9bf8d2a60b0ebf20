/*
 * Runs one tween's clock and turns time into a loop number and a position within that loop, which
 * the derived class renders. A top-level tween is driven by Advance; a step of a sequence is
 * driven by Seek and FinishNested instead. Rendering and callbacks may end the tween, so Done is
 * checked again along the way.
 */
#include "platform/tween/tween_core.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

namespace hm {

namespace {
// A long frame on a short looping tween crosses many loops; past this many only the last is rendered.
constexpr int kMaxLoopsCrossedPerStep = 64;
}  // namespace

bool TweenCore::Alive() const {
    for (const auto& link : links_) {
        auto handle = link.lock();
        if (!handle || !handle->object) return false;
    }
    return TargetAlive();
}

bool TweenCore::Targets(const Object* object) const {
    for (const auto& link : links_) {
        auto handle = link.lock();
        if (handle && handle->object == object) return true;
    }
    return false;
}

void TweenCore::Advance(float seconds) {
    if (Done() || paused) return;
    if (std::isfinite(seconds) && seconds > 0) elapsed_ += seconds;
    Seek(elapsed_);
    if (Done()) return;
    if (onUpdate && begun_) onUpdate();
    if (!Done() && !Infinite() && elapsed_ >= Span()) {
        // Set before the callback runs, so the callback already sees an ended tween.
        completed = true;
        if (onComplete) onComplete();
    }
}

void TweenCore::Seek(float time) {
    if (Done() || time < delay) return;
    if (!begun_) {
        begun_ = true;
        Begin();
        if (Done()) return;
    }
    const int lastLoop = Infinite() ? INT_MAX : LoopCount() - 1;
    // Handled apart because the loop number below is found by dividing by duration.
    if (duration <= 0) {
        RenderLoop(std::min(lastLoop, loop_), 0);
        return;
    }
    float active = time - delay;
    // With delay 0.5, duration 2 and 3 loops, time 5 gives loop 2 at 0.5. At the end, time 6.5,
    // loop 3 is capped to 2 and the position becomes 2, a full loop.
    int loop = static_cast<int>(std::min<double>(std::floor(active / duration), lastLoop));
    float within = std::clamp(active - static_cast<float>(loop) * duration, 0.0f, duration);
    if (loop < loop_) loop_ = loop;  // a sequence played this step backwards
    if (loop > loop_ + kMaxLoopsCrossedPerStep) loop_ = loop - 1;
    while (loop_ < loop && !Done()) {
        // Finish the loop that was running before starting the next one.
        RenderLoop(loop_, duration);
        ++loop_;
        if (loopType == LoopType::Restart) Rewind();
    }
    if (!Done()) RenderLoop(loop, within);
}

void TweenCore::RenderLoop(int loop, float within) {
    // At 0.5 into loop 1 of a 2 s yoyo, the position rendered is 1.5.
    bool backwards = loopType == LoopType::Yoyo && loop % 2 == 1;
    Render(backwards ? duration - within : within);
}

void TweenCore::Complete() {
    if (Done() || Infinite()) return;
    elapsed_ = Span();
    Seek(elapsed_);
    if (Done()) return;
    completed = true;
    if (onComplete) onComplete();
}

void TweenCore::Kill(bool complete) {
    if (Done()) return;
    if (complete) Complete();
    killed = true;
}

void TweenCore::MakeNested() {
    nested = true;
    elapsed_ = 0;
    begun_ = false;
    loop_ = 0;
}

void TweenCore::FinishNested() {
    if (Done() || finishedNested_) return;
    // completed stays false, so Seek can still move this step when the sequence loops or plays
    // back.
    finishedNested_ = true;
    if (onComplete) onComplete();
}

}  // namespace hm
