/*
 * Answers where an element stands, how it is tinted and whether a screen point hits it, looking up
 * its canvas, rectangle and control afresh on each call. Raycast goes through IsDrawn first, which
 * guarantees the canvas it then dereferences.
 */
#include "platform/ui/graphic.hpp"

#include "platform/core/node.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/rect_transform_utility.hpp"
#include "platform/ui/selectable.hpp"

namespace hm::ui {

Color Graphic::drawColor() const {
    const Selectable* control = GetComponent<Selectable>();
    if (!control || control->IsInteractable()) return color;
    // The tint multiplies every channel, alpha included: alpha 0.8 under a tint alpha of 0.5 draws
    // at 0.4.
    const Color t = control->disabledColor;
    return {color.r * t.r, color.g * t.g, color.b * t.b, color.a * t.a};
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return node().GetComponentInParent<Canvas>(); }

bool Graphic::IsDrawn() const {
    if (!isActiveAndEnabled()) return false;
    const Canvas* c = canvas();
    return c && c->isActiveAndEnabled();
}

bool Graphic::Raycast(Vector2 screenPoint) const {
    if (!raycastTarget || !IsDrawn()) return false;
    const RectTransform* rt = rectTransform();
    if (!rt) return false;
    return RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint, canvas()->eventCamera());
}

}  // namespace hm::ui
