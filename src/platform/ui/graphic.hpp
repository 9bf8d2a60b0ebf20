// Graphic: what every drawn UI element shares — a colour, and whether it takes the pointer.
// A graphic is drawn and hit only while enabled, its node active, under an enabled canvas.
// The widgets live in hm::ui (hm::Image is the pixel image of the renderer).
#pragma once

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace hm {
class Canvas;
class RectTransform;
struct CanvasDrawItem;
}  // namespace hm

namespace hm::ui {

class Graphic : public Component {
public:
    Color color = Color::white();
    // False lets presses pass through to what lies below.
    bool raycastTarget = true;

    // The colour to draw: `color`, tinted while a control on the same node is not interactable.
    Color drawColor() const;

    RectTransform* rectTransform() const;
    // The nearest canvas at or above the node, or null (then it is neither drawn nor hit).
    Canvas* canvas() const;
    // Enabled, active, under an enabled canvas.
    bool IsDrawn() const;
    // Drawn, a raycast target, and the screen point lies inside its rectangle.
    bool Raycast(Vector2 screenPoint) const;
    // What it shows, as a plain item for the renderer; false when there is nothing to draw.
    virtual bool Describe(CanvasDrawItem& item) const = 0;
};

}  // namespace hm::ui
