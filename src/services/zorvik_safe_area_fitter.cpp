/*
 * Turns the screen's safe area into anchors and writes them to the node's RectTransform. Awake
 * makes the first fit; Update compares the screen with the values Fit stored and fits again on a
 * difference. The derived class reuses this path and changes only the starting anchors, through
 * Authored.
 */
#include "services/zorvik_safe_area_fitter.hpp"

#include "platform/assets/type_registry.hpp"
#include "platform/core/log.hpp"
#include "platform/core/node.hpp"
#include "platform/ui/rect_transform.hpp"

namespace hm {

HM_REGISTER_COMPONENT(ZorvikSafeAreaFitter)
HM_REGISTER_COMPONENT(ZorvikSafeAreaAnchors)

SafeAreaAnchors ZorvikSafeAreaFitter::AnchorsFor(int screenWidth, int screenHeight, const SafeArea& area) {
    // A zero or negative size counts as 1, so the divisions below stay defined.
    const float w = static_cast<float>(screenWidth > 0 ? screenWidth : 1);
    const float h = static_cast<float>(screenHeight > 0 ? screenHeight : 1);
    return {{area.x / w, area.y / h}, {(area.x + area.width) / w, (area.y + area.height) / h}};
}

SafeAreaAnchors ZorvikSafeAreaFitter::AnchorsInside(SafeAreaAnchors authored, int screenWidth, int screenHeight,
                                                    const SafeArea& safeArea) {
    const SafeAreaAnchors safe = AnchorsFor(screenWidth, screenHeight, safeArea);
    const Vector2 span = safe.max - safe.min;
    // On a screen 1000 wide with a safe area from 100 to 900, the span is 0.8: an authored x of 0
    // becomes 0.1, and 1 becomes 0.9.
    const auto inside = [&](Vector2 a) { return Vector2{safe.min.x + a.x * span.x, safe.min.y + a.y * span.y}; };
    return {inside(authored.min), inside(authored.max)};
}

void ZorvikSafeAreaFitter::Fit() {
    RectTransform* rect = node().GetComponent<RectTransform>();
    if (!rect) {
        Log::Warning(std::string(TypeName()) + " on \"" + node().Path() + "\": no RectTransform to fit");
        return;
    }
    fittedWidth_ = Screen::width();
    fittedHeight_ = Screen::height();
    fittedInsets_ = Screen::safeAreaInsets();
    const SafeAreaAnchors anchors = AnchorsInside(Authored(*rect), fittedWidth_, fittedHeight_, Screen::safeArea());
    rect->SetAnchorMin(anchors.min);
    rect->SetAnchorMax(anchors.max);
}

void ZorvikSafeAreaFitter::Awake() { Fit(); }

void ZorvikSafeAreaFitter::Update() {
    if (Screen::width() != fittedWidth_ || Screen::height() != fittedHeight_ ||
        !(Screen::safeAreaInsets() == fittedInsets_))
        Fit();
}

void ZorvikSafeAreaAnchors::Awake() {
    // Must come before the first Fit, which overwrites the anchors, and happen only once: fitting
    // already fitted anchors would move them inwards again.
    if (const RectTransform* rect = node().GetComponent<RectTransform>(); rect && !authoredRead_) {
        authored_ = {rect->anchorMin(), rect->anchorMax()};
        authoredRead_ = true;
    }
    Fit();
}

SafeAreaAnchors ZorvikSafeAreaAnchors::Authored(const RectTransform&) const { return authored_; }

}  // namespace hm
