// The running state of one tween or sequence. Game code holds Tween handles, never these;
// the TweenManager (or the sequence a tween was put into) owns them.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/object.hpp"
#include "platform/tween/ease.hpp"

namespace hm {

enum class LoopType : int {
    Restart = 0,  // each loop starts again from the start value
    Yoyo = 1,     // every second loop runs backwards
};

class TweenCore {
public:
    virtual ~TweenCore() = default;

    // --- settings (set before the tween begins) ---------------------------------------
    float duration = 0;  // seconds of one loop
    float delay = 0;     // seconds before the first loop
    int loops = 1;       // -1: forever
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    bool unscaled = false;  // runs on unscaled time, so a time scale of 0 does not stop it
    bool relative = false;  // the end value is added to the start value
    bool paused = false;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;

    // --- state ------------------------------------------------------------------------
    bool killed = false;
    bool completed = false;
    bool nested = false;  // driven by a sequence, not by the manager

    bool Done() const { return killed || completed; }
    bool Infinite() const { return loops < 0; }
    int LoopCount() const { return loops < 0 ? 1 : (loops < 1 ? 1 : loops); }
    // The delay and every loop (one loop when it loops forever), in seconds.
    float Span() const { return delay + duration * static_cast<float>(LoopCount()); }
    float elapsed() const { return elapsed_; }

    // Ties the tween to an object: when it is destroyed, the tween ends silently.
    void Link(const Object& owner) { links_.push_back(owner.Handle()); }
    // The target and every linked object still exist.
    bool Alive() const;
    // The node, component or owner this tween changes (for killing the tweens of a target).
    virtual bool Targets(const Object* object) const;

    // Top-level step: advances the clock, applies the value, completes at the end.
    void Advance(float seconds);
    // Puts the tween at `time` seconds since it was created (delay included).
    void Seek(float time);
    // Jumps to the end, runs what was left (a sequence's callbacks, in order) and OnComplete.
    void Complete();
    void Kill(bool complete);
    // Hands the clock to a sequence: the tween starts again from its beginning there.
    void MakeNested();
    // This tween is, or holds, `other` (a sequence may not be put inside itself).
    virtual bool Contains(const TweenCore* other) const { return other == this; }
    // Completion as a step of a sequence (the sequence owns the clock): OnComplete runs
    // once, and the step can still be played again by a looping sequence.
    void FinishNested();
    bool finishedNested() const { return finishedNested_; }

protected:
    // Reads the start values when the tween begins (after its delay).
    virtual void Begin() {}
    // Applies the state at `position` seconds into one loop (already mirrored for yoyo).
    virtual void Render(float position) = 0;
    // A new loop of a restarting tween begins (a sequence puts its steps back to the start).
    virtual void Rewind() {}
    virtual bool TargetAlive() const { return true; }

    float elapsed_ = 0;
    bool begun_ = false;
    int loop_ = 0;  // the loop the last Seek rendered
    bool finishedNested_ = false;

private:
    void RenderLoop(int loop, float within);
    std::vector<std::weak_ptr<ObjectHandle>> links_;
};

}  // namespace hm
