/*
 * Turns an image's rectangle and fill settings into a triangle fan and packs it with texture and
 * colour into a draw item. Describe asks FilledShape for the fan, which passes the node's current
 * rectangle to FillShape; that builds a quad for straight fills and hands partial radial ones to
 * RadialFill. Nothing is cached, so a changed field or rectangle shows at the next call.
 */
#include "platform/ui/image.hpp"

#include <cmath>

#include "platform/assets/type_registry.hpp"
#include "platform/render/canvas_draw_items.hpp"
#include "platform/ui/rect_transform.hpp"

namespace hm::ui {

HM_REGISTER_COMPONENT(Image)

void Image::Fields(FieldVisitor& f) {
    f("sprite", sprite);
    f("color", color);
    f("raycastTarget", raycastTarget);
    f("fillMethod", fillMethod);
    f("fillAmount", fillAmount);
    f("fillOrigin", fillOrigin);
    f("fillClockwise", fillClockwise);
}

std::vector<Vector2> Image::FilledShape() const {
    const RectTransform* rt = rectTransform();
    return rt ? FillShape(rt->rect(), fillMethod, fillAmount, fillOrigin, fillClockwise) : std::vector<Vector2>{};
}

namespace {

// Corners run clockwise from the lower left, so the first can serve as the hub of the fan.
std::vector<Vector2> Quad(Vector2 lo, Vector2 hi) { return {lo, {lo.x, hi.y}, hi, {hi.x, lo.y}}; }

// The point where a ray from the centre of the square [-1, 1]² at `degrees` meets its edge.
Vector2 SquareEdge(float degrees) {
    float c = std::cos(degrees * kDeg2Rad), s = std::sin(degrees * kDeg2Rad);
    // The larger of the two is at least about 0.7, so the division is safe from zero; 45 degrees
    // gives (1, 1).
    float m = std::max(std::fabs(c), std::fabs(s));
    return {c / m, s / m};
}

// The sweep is measured in the square the rectangle is mapped onto, so that a quarter of the
// fill is always one quarter of the rectangle, whatever its aspect.
std::vector<Vector2> RadialFill(const Rect& rect, float amount, FillOrigin origin, bool clockwise) {
    static constexpr float kOriginDegrees[] = {-90, 0, 90, 180};  // bottom, right, top, left
    // The mask keeps the index inside the table for any stored integer.
    const float start = kOriginDegrees[static_cast<int>(origin) & 3];
    const float sweep = amount * 360.0f * (clockwise ? -1.0f : 1.0f);
    const Vector2 centre = rect.center();
    auto place = [&](Vector2 unit) {
        return Vector2{centre.x + unit.x * rect.width * 0.5f, centre.y + unit.y * rect.height * 0.5f};
    };
    std::vector<Vector2> fan{centre, place(SquareEdge(start))};
    // Corners of the square lie at 45 + 90k degrees; each one the sweep passes is an outline point.
    const float direction = clockwise ? -1.0f : 1.0f;
    // The first corner strictly beyond the start. Clockwise from the bottom (-90) it is -135, so
    // an amount of 0.25 yields the centre, bottom middle, lower-left corner and left middle.
    float corner = 45.0f + 90.0f * (clockwise ? std::ceil((start - 45.0f) / 90.0f) - 1 : std::floor((start - 45.0f) / 90.0f) + 1);
    while ((corner - start) * direction < std::fabs(sweep)) {
        fan.push_back(place(SquareEdge(corner)));
        corner += 90.0f * direction;
    }
    Vector2 end = place(SquareEdge(start + sweep));
    if (!(end == fan.back())) fan.push_back(end);
    return fan;
}

}  // namespace

std::vector<Vector2> FillShape(const Rect& rect, FillMethod method, float amount, FillOrigin origin, bool clockwise) {
    // NaN or infinity counts as zero, which empties every method except None.
    const float a = std::isfinite(amount) ? Mathf::Clamp01(amount) : 0.0f;
    const Vector2 lo = rect.min(), hi = rect.max();
    if (method == FillMethod::None || a >= 1.0f) return Quad(lo, hi);
    if (a <= 0.0f) return {};
    switch (method) {
        case FillMethod::Horizontal: {
            float w = rect.width * a;
            // With width 200 and amount 0.25, Right keeps the last 50 units; any other origin
            // fills from the left.
            return origin == FillOrigin::Right ? Quad({hi.x - w, lo.y}, hi) : Quad(lo, {lo.x + w, hi.y});
        }
        case FillMethod::Vertical: {
            float h = rect.height * a;
            return origin == FillOrigin::Top ? Quad({lo.x, hi.y - h}, hi) : Quad(lo, {hi.x, lo.y + h});
        }
        case FillMethod::Radial360: return RadialFill(rect, a, origin, clockwise);
        case FillMethod::None: break;
    }
    // A method value outside the enum also ends here and gives the full rectangle.
    return Quad(lo, hi);
}

bool Image::Describe(CanvasDrawItem& item) const {
    const RectTransform* rect = rectTransform();
    if (!rect) return false;
    item.texture = sprite == "circle" ? CanvasTexture::Circle
                   : sprite == "ring" ? CanvasTexture::Ring
                   : sprite == "star" ? CanvasTexture::Star
                   : sprite == "hand" ? CanvasTexture::Hand
                   : sprite == "edge" ? CanvasTexture::Edge
                   : sprite == "glow" ? CanvasTexture::Glow
                                      : CanvasTexture::White;
    item.node = &node();
    item.color = drawColor();
    // The fan may be empty, and the result is still true.
    item.fan = FilledShape();
    // Taken from the whole rectangle, not the filled part, so these values stay put while
    // fillAmount changes.
    item.textureOrigin = rect->rect().min();
    item.textureSize = rect->rect().size();
    return true;
}

}  // namespace hm::ui
