// Image: a coloured rectangle, optionally showing a named sprite ("circle", "ring", "star",
// "hand", "edge": clear in the middle and solid along the border, "glow": a soft spot solid at
// its centre), optionally filled only in part — from one side (horizontal, vertical) or as a
// clock hand sweeping round its centre (radial). The slow-motion button's countdown and the
// mode buttons' fills are radial images.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/graphic.hpp"
#include "platform/ui/rect.hpp"

namespace hm::ui {

enum class FillMethod : int { None = 0, Radial360 = 1, Horizontal = 2, Vertical = 3 };

// Where a fill starts. Horizontal: Left or Right; vertical: Bottom or Top; radial: any.
enum class FillOrigin : int { Bottom = 0, Right = 1, Top = 2, Left = 3 };

// The filled part of a rectangle as a triangle fan: the first point, then an outline round it.
// Empty when nothing is filled.
std::vector<Vector2> FillShape(const Rect& rect, FillMethod method, float amount, FillOrigin origin, bool clockwise);

class Image : public Graphic {
    HM_COMPONENT(Image)
public:
    // A sprite by name; empty draws a plain rectangle of `color`.
    std::string sprite;
    FillMethod fillMethod = FillMethod::None;
    // 0..1 of the fill; read with the clamp applied (a tween may overshoot).
    float fillAmount = 1;
    FillOrigin fillOrigin = FillOrigin::Bottom;
    bool fillClockwise = true;

    void Fields(FieldVisitor& f) override;

    // The filled part in the node's local plane (canvas units, pivot at the origin).
    std::vector<Vector2> FilledShape() const;
    bool Describe(CanvasDrawItem& item) const override;
};

}  // namespace hm::ui
