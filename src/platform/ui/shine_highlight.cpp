/*
 * Slides an image across the node's rectangle on a repeating clock. Play builds that image as a
 * child node when there is none yet and rewinds the clock; Update advances the clock, and
 * PlaceBand derives both position and opacity from it. Until Play has succeeded once, Update does
 * nothing.
 */
#include "platform/ui/shine_highlight.hpp"

#include <cmath>
#include <memory>

#include "platform/assets/type_registry.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/time.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"

namespace hm::ui {

HM_REGISTER_COMPONENT(ShineHighlight)

void ShineHighlight::Fields(FieldVisitor& f) {
    f("color", color);
    f("bandWidth", bandWidth);
    f("sweepSeconds", sweepSeconds);
    f("restSeconds", restSeconds);
}

bool ShineHighlight::Play() {
    const RectTransform* rect = node().GetComponent<RectTransform>();
    if (!rect || rect->rect().width <= 0) return false;
    if (!band_) {
        Node* band = node().AddChild(std::make_unique<Node>("Shine"));
        if (!band) return false;
        auto* bandRect = band->AddComponent<RectTransform>();
        // Anchored to the left edge over the full height, with the pivot on its own left side, so
        // the anchored x is the distance from the rectangle's left edge.
        bandRect->SetAnchorMin({0, 0});
        bandRect->SetAnchorMax({0, 1});
        bandRect->SetPivot({0, 0.5f});
        bandRect->SetSizeDelta({rect->rect().width * bandWidth, 0});
        auto* image = band->AddComponent<Image>();
        // Otherwise the band could take the clicks meant for the button.
        image->raycastTarget = false;
        band_ = band;
    }
    elapsed_ = 0;
    playing_ = true;
    PlaceBand();
    return true;
}

void ShineHighlight::Update() {
    if (!playing_) return;
    const float period = sweepSeconds + restSeconds;
    elapsed_ += Time::unscaledDeltaTime();
    // The defaults give a period of 2 s, so 2.1 s wraps to 0.1 s. A zero period would make fmod
    // return NaN.
    if (period > 0) elapsed_ = std::fmod(elapsed_, period);
    PlaceBand();
}

void ShineHighlight::PlaceBand() {
    Node* band = band_.Get();
    const RectTransform* rect = node().GetComponent<RectTransform>();
    if (!band || !rect) return;
    auto* bandRect = band->GetComponent<RectTransform>();
    auto* image = band->GetComponent<Image>();
    if (!bandRect || !image) return;
    const float width = rect->rect().width;
    const float bandPixels = width * bandWidth;
    const float t = sweepSeconds > 0 ? Mathf::Clamp01(elapsed_ / sweepSeconds) : 1.0f;
    // A rectangle 200 wide with a band of 0.22 moves it from 0 to 156, so it stops at the right
    // edge.
    bandRect->SetAnchoredPosition({(width - bandPixels) * t, 0});
    // Bright in the middle of the crossing, invisible at both edges and while resting.
    Color c = color;
    c.a = elapsed_ < sweepSeconds ? color.a * std::sin(t * kPi) : 0.0f;
    image->color = c;
}

void ShineHighlight::OnDestroy() {
    if (Node* band = band_.Get()) scene().Destroy(band);
}

}  // namespace hm::ui
