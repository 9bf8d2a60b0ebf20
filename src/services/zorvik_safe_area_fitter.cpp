/*
 * Turns the safe area's pixel rectangle into anchor fractions and writes them to the node's
 * RectTransform; without one it warns and changes nothing.
 */
#include "services/zorvik_safe_area_fitter.hpp"

#include "platform/assets/type_registry.hpp"
#include "platform/core/log.hpp"
#include "platform/core/node.hpp"
#include "platform/ui/rect_transform.hpp"

namespace hm {

HM_REGISTER_COMPONENT(ZorvikSafeAreaFitter)

SafeAreaAnchors ZorvikSafeAreaFitter::AnchorsFor(int screenWidth, int screenHeight, const SafeArea& area) {
    // A size of zero or less counts as 1, so the division below stays defined.
    const float w = static_cast<float>(screenWidth > 0 ? screenWidth : 1);
    const float h = static_cast<float>(screenHeight > 0 ? screenHeight : 1);
    // On a 1000 by 2000 screen, an area at (0, 100) measuring 1000 by 1800 gives (0, 0.05) and (1,
    // 0.95).
    return {{area.x / w, area.y / h}, {(area.x + area.width) / w, (area.y + area.height) / h}};
}

void ZorvikSafeAreaFitter::Awake() {
    RectTransform* rect = node().GetComponent<RectTransform>();
    if (!rect) {
        Log::Warning("ZorvikSafeAreaFitter on \"" + node().Path() + "\": no RectTransform to fit");
        return;
    }
    const SafeAreaAnchors anchors = AnchorsFor(Screen::width(), Screen::height(), Screen::safeArea());
    rect->SetAnchorMin(anchors.min);
    rect->SetAnchorMax(anchors.max);
}

}  // namespace hm
