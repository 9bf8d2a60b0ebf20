// ZorvikSafeAreaFitter: keeps an overlay panel inside the screen's safe area (clear of a
// phone's notch and curved corners). At creation it sets its own rectangle's anchors to the
// safe area's share of the screen, so a panel with zero offsets fills exactly the safe area.
// It fits again when the screen's size or safe area changes (a resized window, a phone's
// browser bar), so a panel never keeps the fit of a screen that is gone.
//
// ZorvikSafeAreaAnchors does the same for a control anchored to an edge or a corner of a
// rectangle that covers the screen (a top bar, a corner button): each of its authored anchors,
// a fraction of the screen, becomes the same fraction of the safe area, so the control keeps
// its place and size against the safe area's edges instead of the screen's.
#pragma once

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/screen.hpp"

namespace hm {

class RectTransform;

struct SafeAreaAnchors {
    Vector2 min, max;
};

class ZorvikSafeAreaFitter : public Component {
    HM_COMPONENT(ZorvikSafeAreaFitter)
public:
    void Awake() override;
    void Update() override;

    // The anchors of a safe area (pixels from the lower-left corner) on a screen this size.
    static SafeAreaAnchors AnchorsFor(int screenWidth, int screenHeight, const SafeArea& safeArea);
    // Anchors given as fractions of the screen, moved to the same fractions of the safe area.
    static SafeAreaAnchors AnchorsInside(SafeAreaAnchors authored, int screenWidth, int screenHeight,
                                         const SafeArea& safeArea);

protected:
    // The anchors this component fits into the safe area: the whole screen here.
    virtual SafeAreaAnchors Authored(const RectTransform&) const { return {{0, 0}, {1, 1}}; }
    void Fit();

private:
    // Run time: the screen the last fit was made for.
    int fittedWidth_ = 0, fittedHeight_ = 0;
    SafeAreaInsets fittedInsets_;
};

class ZorvikSafeAreaAnchors : public ZorvikSafeAreaFitter {
    HM_COMPONENT(ZorvikSafeAreaAnchors)
public:
    void Awake() override;

protected:
    SafeAreaAnchors Authored(const RectTransform& rect) const override;

private:
    // Run time: the anchors the scene gave the control, before any fit.
    SafeAreaAnchors authored_{{0, 0}, {1, 1}};
    bool authoredRead_ = false;
};

}  // namespace hm
