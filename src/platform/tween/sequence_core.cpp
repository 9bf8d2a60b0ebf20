/*
 * Plays a timeline of tweens and callbacks kept in start order. A placed tween gives up its own
 * clock, and the sequence moves it with Seek. Render compares the new position with the last one
 * and walks the steps forwards or backwards; Rewind prepares the next loop. A callback may end the
 * sequence, so both walks check Done before going on.
 */
#include "platform/tween/sequence_core.hpp"

#include <algorithm>
#include <cmath>

namespace hm {

bool SequenceCore::InsertTween(float at, const std::shared_ptr<TweenCore>& tween) {
    // A tween holding this sequence is refused, since the two would own each other and Seek would
    // recurse without end.
    if (!tween || tween->Done() || tween->nested || tween->Contains(this)) return false;
    tween->MakeNested();
    Step step;
    step.start = std::max(0.0f, at);
    step.tween = tween;
    Place(std::move(step));
    return true;
}

void SequenceCore::InsertCallback(float at, std::function<void()> action, const Object* owner) {
    Step step;
    step.start = std::max(0.0f, at);
    step.callback = std::move(action);
    if (owner) {
        step.hasOwner = true;
        step.owner = owner->Handle();
    }
    Place(std::move(step));
}

void SequenceCore::AppendInterval(float seconds) {
    if (std::isfinite(seconds) && seconds > 0) duration += seconds;
}

void SequenceCore::Place(Step step) {
    float end = step.start + (step.tween ? step.tween->Span() : 0.0f);
    lastStart_ = step.start;
    // An appended 0.5 s tween takes a 1 s timeline to 1.5 s, while the same tween inserted at 0.2
    // leaves it at 1 s.
    duration = std::max(duration, end);
    auto at = std::upper_bound(steps_.begin(), steps_.end(), step.start,
                               [](float start, const Step& s) { return start < s.start; });
    steps_.insert(at, std::move(step));
}

bool SequenceCore::Targets(const Object* object) const {
    for (const Step& s : steps_)
        if (s.tween && s.tween->Targets(object)) return true;
    return TweenCore::Targets(object);
}

bool SequenceCore::Contains(const TweenCore* other) const {
    if (other == this) return true;
    for (const Step& s : steps_)
        if (s.tween && s.tween->Contains(other)) return true;
    return false;
}

bool SequenceCore::TargetAlive() const {
    // A step still to play whose target is gone ends the whole sequence: what follows it
    // (texts, sounds, deactivations) belongs to the same vanished panel.
    for (const Step& s : steps_) {
        if (!s.tween) continue;
        const TweenCore& t = *s.tween;
        if (!t.killed && !t.finishedNested() && !t.Alive()) return false;
    }
    return true;
}

void SequenceCore::Render(float position) {
    // The easing bends the whole timeline: an eased progress of 0.25 in 2 s lands at 0.5 s. A
    // curve that overshoots can move the position back, which plays steps backwards.
    if (duration > 0 && ease != Ease::Linear) position = EaseValue(ease, position / duration) * duration;
    float from = position_;
    position_ = position;
    if (position >= from) PlayForward(from, position);
    else PlayBackward(from, position);
}

void SequenceCore::PlayForward(float from, float to) {
    // Indexes, not iterators: a callback may add steps to this very sequence.
    for (std::size_t i = 0; i < steps_.size() && !Done(); ++i) {
        float start = steps_[i].start;
        if (start > to) break;
        if (!steps_[i].tween) {
            // Moving from 0.9 to 1.0 runs a callback at 1.0, and the next frame, starting from
            // 1.0, does not repeat it. The initial position of -1 lets a callback at 0 run.
            if (start > from) RunCallback(i);
            continue;
        }
        std::shared_ptr<TweenCore> tween = steps_[i].tween;
        float span = tween->Span();
        // A finished step is left alone once passed, so it does not overwrite a later tween of the
        // same value.
        if (tween->killed || (tween->finishedNested() && from >= start + span)) continue;
        float local = to - start;
        tween->Seek(std::min(local, span));
        if (!tween->Infinite() && local >= span) tween->FinishNested();
    }
}

void SequenceCore::PlayBackward(float from, float to) {
    for (std::size_t i = steps_.size(); i-- > 0 && !Done();) {
        if (i >= steps_.size()) continue;
        float start = steps_[i].start;
        if (start > from) continue;  // never reached
        if (!steps_[i].tween) {
            // The limits are mirrored, so a callback exactly at the turning point, already run on
            // the way forward, is not run again.
            if (start >= to && start < from) RunCallback(i);
            continue;
        }
        std::shared_ptr<TweenCore> tween = steps_[i].tween;
        float span = tween->Span();
        if (tween->killed || to >= start + span) continue;
        tween->Seek(std::max(0.0f, to - start));
    }
}

void SequenceCore::RunCallback(std::size_t index) {
    const Step& step = steps_[index];
    if (step.hasOwner) {
        auto owner = step.owner.lock();
        if (!owner || !owner->object) return;
    }
    // A copy: the callback may add steps, which moves the vector.
    std::function<void()> action = step.callback;
    if (action) action();
}

void SequenceCore::Rewind() {
    // Last to first, so where several steps change the same value, the earliest of them writes
    // last.
    for (std::size_t i = steps_.size(); i-- > 0;) {
        if (!steps_[i].tween || steps_[i].start > position_) continue;
        std::shared_ptr<TweenCore> tween = steps_[i].tween;
        if (!tween->killed) tween->Seek(0);
    }
    position_ = -1;
}

}  // namespace hm
