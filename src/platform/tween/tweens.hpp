// Making tweens. Each function starts a tween at once (it begins moving in the next tween
// step) and returns its handle for the settings:
//   moves of a node on one axis, local or world, to an absolute value (SetRelative: by);
//   uniform scale; the colour, alpha or fill amount of anything that has one; any float or
//   colour through a getter and a setter bound to the object that owns it.
// A tween reads its start value when it begins, and ends silently when its target goes.
#pragma once

#include <concepts>
#include <functional>

#include "platform/core/math.hpp"
#include "platform/core/node.hpp"
#include "platform/tween/tween.hpp"

namespace hm {

template <class T>
concept HasColorField = std::derived_from<T, Object> && requires(T& t) {
    requires std::same_as<std::remove_cvref_t<decltype(t.color)>, Color>;
};
template <class T>
concept HasFillAmountField = std::derived_from<T, Object> && requires(T& t) {
    requires std::same_as<std::remove_cvref_t<decltype(t.fillAmount)>, float>;
};

namespace Tweens {

// --- moves --------------------------------------------------------------------------------
Tween LocalMoveX(Node& node, float to, float duration);
Tween LocalMoveY(Node& node, float to, float duration);
Tween LocalMoveZ(Node& node, float to, float duration);
Tween LocalMove(Node& node, Vector3 to, float duration);
Tween MoveX(Node& node, float to, float duration);
Tween MoveY(Node& node, float to, float duration);
Tween MoveZ(Node& node, float to, float duration);
Tween Move(Node& node, Vector3 to, float duration);

// --- scale ----------------------------------------------------------------------------------
// The node's local scale to (to, to, to).
Tween Scale(Node& node, float to, float duration);

// --- any value ------------------------------------------------------------------------------
// `get` and `set` are called only while `owner` exists.
Tween FloatTo(const Object& owner, std::function<float()> get, std::function<void(float)> set, float to,
              float duration);
Tween ColorTo(const Object& owner, std::function<Color()> get, std::function<void(Color)> set, Color to,
              float duration);

// The `color` of an image, a text or anything else with one.
template <HasColorField T>
Tween ColorTo(T& target, Color to, float duration) {
    T* p = &target;
    return ColorTo(target, [p] { return p->color; }, [p](Color c) { p->color = c; }, to, duration);
}
// Only the alpha of its `color`.
template <HasColorField T>
Tween Fade(T& target, float alpha, float duration) {
    T* p = &target;
    return FloatTo(target, [p] { return p->color.a; }, [p](float a) { p->color.a = a; }, alpha, duration);
}
// The `fillAmount` of an image, kept within [0, 1].
template <HasFillAmountField T>
Tween FillAmount(T& target, float to, float duration) {
    T* p = &target;
    return FloatTo(target, [p] { return p->fillAmount; }, [p](float v) { p->fillAmount = Mathf::Clamp01(v); },
                   to, duration);
}

// --- sequences ------------------------------------------------------------------------------
Sequence NewSequence();

}  // namespace Tweens
}  // namespace hm
