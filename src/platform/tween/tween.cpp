/*
 * Passes the calls made on a Tween or Sequence handle on to the state it points to. Settings,
 * pausing and ending go through Settable, which makes them do nothing once that state is gone or
 * done. Sequence calls are guarded the same way by SequenceState; they work out a start time and
 * hand the step to SequenceCore, which then shares ownership of a placed tween.
 */
#include "platform/tween/tween.hpp"

#include <cmath>

#include "platform/core/log.hpp"
#include "platform/tween/sequence_core.hpp"

namespace hm {

namespace {
// NaN, infinite and negative times all become 0.
float NonNegative(float seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f; }
}  // namespace

// --- Tween ------------------------------------------------------------------------------

std::shared_ptr<TweenCore> Tween::Settable() const {
    auto core = core_.lock();
    return core && !core->Done() ? core : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto core = Settable()) core->ease = ease;
    return *this;
}

// Set this before placing the tween in a sequence: the timeline measures the tween's length at
// that moment and does not grow with a later change.
Tween& Tween::SetDelay(float seconds) {
    if (auto core = Settable()) core->delay = NonNegative(seconds);
    return *this;
}

Tween& Tween::SetUpdate(bool independentOfTimeScale) {
    if (auto core = Settable()) core->unscaled = independentOfTimeScale;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto core = Settable()) {
        // A count of 0 is kept as it is but plays as one loop, through LoopCount.
        core->loops = loops < 0 ? -1 : loops;
        core->loopType = type;
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (auto core = Settable()) core->relative = relative;
    return *this;
}

Tween& Tween::SetLink(const Object& owner) {
    if (auto core = Settable()) core->Link(owner);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> action) {
    if (auto core = Settable()) core->onComplete = std::move(action);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> action) {
    if (auto core = Settable()) core->onUpdate = std::move(action);
    return *this;
}

void Tween::Pause() {
    // Advance tests this flag and Seek does not, so a paused tween can still be completed, and a
    // paused step keeps following its sequence.
    if (auto core = Settable()) core->paused = true;
}

void Tween::Play() {
    if (auto core = Settable()) core->paused = false;
}

void Tween::Kill(bool complete) {
    auto core = Settable();
    if (!core) return;
    // A step of a sequence is driven by the sequence; it can only be left out.
    core->Kill(complete && !core->nested);
}

void Tween::Complete() {
    auto core = Settable();
    if (core && !core->nested) core->Complete();
}

bool Tween::IsActive() const { return Settable() != nullptr; }

bool Tween::IsPlaying() const {
    auto core = Settable();
    return core && !core->paused;
}

float Tween::Duration(bool includeLoops) const {
    // An ended tween still answers while its state exists. With a delay of 0.5, a duration of 2
    // and 3 loops the result is 6.5, or 2 without loops; looping forever counts as one loop,
    // giving 2.5.
    auto core = core_.lock();
    if (!core) return 0;
    return includeLoops ? core->Span() : core->duration;
}

float Tween::Elapsed() const {
    auto core = core_.lock();
    // A sequence moves its steps with Seek, which leaves this clock at 0.
    return core ? core->elapsed() : 0.0f;
}

// --- Sequence ---------------------------------------------------------------------------

Sequence::Sequence(const std::shared_ptr<SequenceCore>& core) : Tween(core) {}

std::shared_ptr<SequenceCore> Sequence::SequenceState() const {
    auto core = Core();
    if (!core || core->Done()) return nullptr;
    return std::static_pointer_cast<SequenceCore>(core);
}

void Sequence::Place(float seconds, const Tween& tween) {
    auto sequence = SequenceState();
    if (!sequence) return;
    if (!sequence->InsertTween(seconds, tween.Core()))
        Log::Warning("tween: a tween that has ended or already plays in a sequence cannot be added to one");
}

Sequence& Sequence::Append(const Tween& tween) {
    if (auto sequence = SequenceState()) Place(sequence->appendTime(), tween);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    // After a 0.3 s tween appended at 1.0, a joined 0.5 s tween also starts at 1.0, and the next
    // Append goes to 1.5.
    if (auto sequence = SequenceState()) Place(sequence->lastStepStart(), tween);
    return *this;
}

Sequence& Sequence::Insert(float seconds, const Tween& tween) {
    Place(NonNegative(seconds), tween);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto sequence = SequenceState()) sequence->AppendInterval(NonNegative(seconds));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> action) {
    if (auto sequence = SequenceState()) sequence->InsertCallback(sequence->appendTime(), std::move(action), nullptr);
    return *this;
}

Sequence& Sequence::AppendCallback(const Object& owner, std::function<void()> action) {
    if (auto sequence = SequenceState()) sequence->InsertCallback(sequence->appendTime(), std::move(action), &owner);
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> action) {
    // A time the timeline has already passed is not caught up in the current forward pass.
    if (auto sequence = SequenceState()) sequence->InsertCallback(NonNegative(seconds), std::move(action), nullptr);
    return *this;
}

}  // namespace hm
