// Tween and Sequence: handles to running animations. A handle is weak: it may be kept
// after the tween has ended, and Kill or any setting on an ended tween does nothing.
//
//     Tweens::Scale(panel, 1, 0.3f).SetEase(Ease::OutBack).SetUpdate(true);
//     Sequence s = Tweens::NewSequence();
//     s.Append(Tweens::Scale(label, 0, t)).AppendCallback([=] { ... }).Append(Tweens::Scale(label, 1, t));
//
// Settings take effect when the tween begins (its first frame after the delay), so set
// them in the statement that creates it.
#pragma once

#include <functional>
#include <memory>

#include "platform/core/object.hpp"
#include "platform/tween/ease.hpp"
#include "platform/tween/tween_core.hpp"

namespace hm {

class SequenceCore;

class Tween {
public:
    Tween() = default;
    explicit Tween(const std::shared_ptr<TweenCore>& core) : core_(core) {}

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // True: runs on unscaled time, so it plays on while the game's time scale is 0.
    Tween& SetUpdate(bool independentOfTimeScale);
    // loops -1 repeats forever (and never completes).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The end value given is an offset from the value the tween starts from.
    Tween& SetRelative(bool relative = true);
    // The tween also ends silently when `owner` is destroyed (callbacks that use it never run).
    Tween& SetLink(const Object& owner);
    Tween& OnComplete(std::function<void()> action);
    // After every frame the tween changes its value.
    Tween& OnUpdate(std::function<void()> action);

    void Pause();
    void Play();
    // Ends the tween where it is; with complete it first jumps to the end and runs its callbacks.
    void Kill(bool complete = false);
    // Jumps to the end value and runs OnComplete (and a sequence's remaining callbacks).
    void Complete();

    // The tween exists and has neither completed nor been killed.
    bool IsActive() const;
    bool IsPlaying() const;
    // Seconds of one loop, or of the delay and every loop.
    float Duration(bool includeLoops = true) const;
    float Elapsed() const;
    std::shared_ptr<TweenCore> Core() const { return core_.lock(); }

private:
    std::shared_ptr<TweenCore> Settable() const;
    std::weak_ptr<TweenCore> core_;
};

class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(const std::shared_ptr<SequenceCore>& core);

    // At the end of the timeline.
    Sequence& Append(const Tween& tween);
    // At the start of the step placed last, so both play together.
    Sequence& Join(const Tween& tween);
    // At `seconds` from the start of the timeline.
    Sequence& Insert(float seconds, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> action);
    // A callback that is skipped if `owner` has been destroyed by the time it is due.
    Sequence& AppendCallback(const Object& owner, std::function<void()> action);
    Sequence& InsertCallback(float seconds, std::function<void()> action);

private:
    std::shared_ptr<SequenceCore> SequenceState() const;
    void Place(float seconds, const Tween& tween);
};

}  // namespace hm
