// Easing curves for tweens: each maps the linear progress t in [0, 1] to the eased
// progress (0 at t = 0 and 1 at t = 1; Back and Elastic overshoot in between).
#pragma once

namespace hm {

enum class Ease : int {
    Linear = 0,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// The ease of a tween that names none: a gentle slow-down at the end, the usual choice
// for interface motion. Sequences run their own timeline linearly.
constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased progress; t outside [0, 1] is clamped first.
float EaseValue(Ease ease, float t);

}  // namespace hm
