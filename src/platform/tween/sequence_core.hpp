// The running state of a sequence: a timeline of tweens and callbacks. Steps are placed
// at a start time; playing the timeline forward runs them in time order (a callback
// appended after a tween runs after that tween has reached its end value, and before the
// next appended tween reads its start value).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/tween_core.hpp"

namespace hm {

class SequenceCore final : public TweenCore {
public:
    SequenceCore() { ease = Ease::Linear; }

    // Places a tween at `at` seconds; false when it cannot be placed (already placed, ended).
    bool InsertTween(float at, const std::shared_ptr<TweenCore>& tween);
    void InsertCallback(float at, std::function<void()> action, const Object* owner);
    void AppendInterval(float seconds);
    // Where Append places the next step: the end of the timeline.
    float appendTime() const { return duration; }
    // Where Join places the next step: the start of the step placed last.
    float lastStepStart() const { return lastStart_; }

    bool Targets(const Object* object) const override;
    bool Contains(const TweenCore* other) const override;

protected:
    void Render(float position) override;
    void Rewind() override;
    bool TargetAlive() const override;

private:
    struct Step {
        float start = 0;
        std::shared_ptr<TweenCore> tween;  // or
        std::function<void()> callback;
        bool hasOwner = false;
        std::weak_ptr<ObjectHandle> owner;  // a callback of a destroyed owner is skipped
    };
    void Place(Step step);
    void PlayForward(float from, float to);
    void PlayBackward(float from, float to);
    void RunCallback(std::size_t index);

    std::vector<Step> steps_;  // sorted by start; equal starts keep their placing order
    float position_ = -1;      // timeline position last rendered; -1 before the first
    float lastStart_ = 0;
};

}  // namespace hm
