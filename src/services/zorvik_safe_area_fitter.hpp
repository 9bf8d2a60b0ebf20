// ZorvikSafeAreaFitter: keeps an overlay panel inside the screen's safe area (clear of a
// phone's notch and curved corners). At creation it sets its own rectangle's anchors to the
// safe area's share of the screen, so a panel with zero offsets fills exactly the safe area.
// The fit is made once; a later change of orientation or safe area is not followed.
#pragma once

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/screen.hpp"

namespace hm {

struct SafeAreaAnchors {
    Vector2 min, max;
};

class ZorvikSafeAreaFitter : public Component {
    HM_COMPONENT(ZorvikSafeAreaFitter)
public:
    void Awake() override;

    // The anchors of a safe area (pixels from the lower-left corner) on a screen this size.
    static SafeAreaAnchors AnchorsFor(int screenWidth, int screenHeight, const SafeArea& safeArea);
};

}  // namespace hm
