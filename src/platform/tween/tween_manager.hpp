// The running tweens. The engine advances them once per frame, after Update and routines:
// each on scaled time unless it was set to unscaled. A tween made during this step (in a
// callback) first moves in the next frame.
#pragma once

#include <cstddef>
#include <memory>

namespace hm {

class Object;
class TweenCore;

class TweenManager {
public:
    static void Update(float scaledDelta, float unscaledDelta);
    // Kills every tween without completing it.
    static void Clear();

    // Starts driving a new tween or sequence (the factories in tweens.hpp call this).
    static void Add(const std::shared_ptr<TweenCore>& tween);
    // Kills every running tween that changes `target` or is linked to it; returns how many.
    static int KillTweensOf(const Object& target, bool complete = false);
    // Tweens and sequences still running at the top level (steps of sequences not counted).
    static std::size_t Count();
};

}  // namespace hm
