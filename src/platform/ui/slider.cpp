/*
 * Turns a pointer position, or a value set from code, into a number held within the range, and
 * lays out the fill and handle to match. Pointer events pass through FollowPointer and
 * SetNormalizedValue to SetValue, the path that notifies listeners; Awake and
 * SetValueWithoutNotify store silently. Each of these runs the number through Constrain before
 * storing it.
 */
#include "platform/ui/slider.hpp"

#include <cmath>

#include "platform/assets/type_registry.hpp"
#include "platform/core/node.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/rect_transform_utility.hpp"

namespace hm::ui {

HM_REGISTER_COMPONENT(Slider)

void Slider::Fields(FieldVisitor& f) {
    f("interactable", interactable);
    f("disabledColor", disabledColor);
    f("fillRect", fillRect);
    f("handleRect", handleRect);
    f("direction", direction);
    f("minValue", minValue);
    f("maxValue", maxValue);
    f("wholeNumbers", wholeNumbers);
    f("value", value_);
    f("onValueChanged", onValueChanged);
}

void Slider::Awake() {
    // A file may hold a value outside the range; it is brought in without calling anyone.
    value_ = Constrain(value_);
    UpdateVisuals();
}

float Slider::Constrain(float v) const {
    // A NaN or infinite input falls back to the stored value; if that is NaN as well, the last
    // line settles on the lower bound.
    if (!std::isfinite(v)) v = value_;
    // std::clamp needs its bounds in order, so a range entered backwards is sorted first.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return std::isfinite(v) ? v : lo;
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Constrain(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    const float next = Constrain(v);
    // Compared after constraining, so dragging on past the end of the range calls no one.
    if (next == value_) return;
    value_ = next;
    UpdateVisuals();
    onValueChanged.Invoke(MethodArgument{value_});
    valueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // A backwards range works too: from 10 down to 0, the value 8 gives -2 / -10 = 0.2.
    return Mathf::Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * Mathf::Clamp01(t)); }

void Slider::FollowPointer(const PointerEventData& e) {
    if (!IsInteractable()) return;
    const RectTransform* area = nullptr;
    // The anchors of handle and fill are fractions of their parent's rectangle, so the pointer is
    // measured there; the slider's own rectangle is the last resort.
    if (handleRect && handleRect->parentRectTransform()) area = handleRect->parentRectTransform();
    else if (fillRect && fillRect->parentRectTransform()) area = fillRect->parentRectTransform();
    else area = GetComponent<RectTransform>();
    if (!area) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, e.position, e.pressEventCamera, local)) return;
    const Rect r = area->rect();
    const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const float extent = horizontal ? r.width : r.height;
    if (extent <= 0) return;
    // The local point is relative to the pivot: with a centred pivot and width 200, local.x = 50
    // gives (50 + 100) / 200 = 0.75.
    float t = horizontal ? (local.x - r.x) / extent : (local.y - r.y) / extent;
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    auto set = [axis](Vector2 v, float value) {
        (axis == 0 ? v.x : v.y) = value;
        return v;
    };
    if (RectTransform* fill = fillRect.Get()) {
        // Reversed, the fill grows from the far end: t = 0.3 spans 0.7 to 1 instead of 0 to 0.3.
        // The other axis stays fully stretched.
        Vector2 lo = set({0, 0}, reversed ? 1 - t : 0), hi = set({1, 1}, reversed ? 1 : t);
        fill->SetAnchorMin(lo);
        fill->SetAnchorMax(hi);
    }
    if (RectTransform* handle = handleRect.Get()) {
        const float at = reversed ? 1 - t : t;
        handle->SetAnchorMin(set({0, 0}, at));
        handle->SetAnchorMax(set({1, 1}, at));
    }
}

}  // namespace hm::ui
