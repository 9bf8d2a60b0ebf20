// The running tweens. The engine advances them once per frame, after Update and routines.
#pragma once

namespace hm {

class TweenManager {
public:
    static void Update(float scaledDelta, float unscaledDelta);
    // Kills every tween without completing it.
    static void Clear();
};

}  // namespace hm
