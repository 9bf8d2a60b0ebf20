/*
 * Keeps the top-level tweens and sequences in one shared state and moves them once per Update. Add
 * only queues; Update merges the queue, advances what is still live and then drops what has
 * finished. Clear and KillTweensOf may be called from a tween's callback, so during a step they
 * leave the vector's elements in place.
 */
#include "platform/tween/tween_manager.hpp"

#include <algorithm>
#include <vector>

#include "platform/tween/tween_core.hpp"

namespace hm {

namespace {
struct Running {
    std::vector<std::shared_ptr<TweenCore>> tweens;
    std::vector<std::shared_ptr<TweenCore>> added;  // joins `tweens` at the next step
    bool updating = false;
};

Running& State() {
    static Running state;
    return state;
}

// A nested tween counts as finished here: its sequence moves it, and advancing it from this list
// too would move it twice per step.
bool Finished(const std::shared_ptr<TweenCore>& t) { return t->Done() || t->nested; }

void MergeAdded(Running& s) {
    for (auto& t : s.added) s.tweens.push_back(std::move(t));
    s.added.clear();
}

void DropFinished(Running& s) { std::erase_if(s.tweens, Finished); }
}  // namespace

void TweenManager::Add(const std::shared_ptr<TweenCore>& tween) {
    if (tween) State().added.push_back(tween);
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    Running& s = State();
    if (s.updating) return;
    MergeAdded(s);
    s.updating = true;
    // Tweens made by callbacks go to `added`, so this vector does not move during the loop.
    for (std::size_t i = 0; i < s.tweens.size(); ++i) {
        // The copied pointer keeps the tween alive while its callbacks run.
        std::shared_ptr<TweenCore> tween = s.tweens[i];
        if (Finished(tween)) continue;
        if (!tween->Alive()) {
            tween->killed = true;  // the target is gone: end without a word
            continue;
        }
        tween->Advance(tween->unscaled ? unscaledDelta : scaledDelta);
    }
    s.updating = false;
    DropFinished(s);
}

void TweenManager::Clear() {
    Running& s = State();
    for (auto& t : s.tweens) t->killed = true;
    for (auto& t : s.added) t->killed = true;
    s.added.clear();
    // During a step the loop still indexes this vector, so its entries are only marked and left
    // for Update to drop.
    if (!s.updating) s.tweens.clear();
}

int TweenManager::KillTweensOf(const Object& target, bool complete) {
    Running& s = State();
    int killed = 0;
    // The queue is copied after the running list is handled, so a tween on the same target that a
    // completion callback has just started is killed and counted too.
    for (auto* list : {&s.tweens, &s.added}) {
        // A copy: completing a tween runs callbacks that may start others.
        std::vector<std::shared_ptr<TweenCore>> snapshot = *list;
        for (auto& t : snapshot) {
            if (Finished(t) || !t->Targets(&target)) continue;
            t->Kill(complete);
            ++killed;
        }
    }
    return killed;
}

std::size_t TweenManager::Count() {
    const Running& s = State();
    auto live = [](const std::shared_ptr<TweenCore>& t) { return !Finished(t); };
    return static_cast<std::size_t>(std::count_if(s.tweens.begin(), s.tweens.end(), live) +
                                    std::count_if(s.added.begin(), s.added.end(), live));
}

}  // namespace hm
