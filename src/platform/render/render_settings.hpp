// RenderSettings: the quality switches of the renderer, changed at run time by the settings
// menu or the command line. Shadows take effect from the next frame drawn; the choice is not
// saved. The render scale draws the 3D view into fewer pixels on a slow device (the canvases
// stay sharp at the window's own size).
#pragma once

#include <algorithm>

namespace hm {

enum class ShadowQuality : int { Disable = 0, HardOnly = 1, All = 2 };

class RenderSettings {
public:
    static ShadowQuality shadows() { return shadows_; }
    static void SetShadows(ShadowQuality quality) { shadows_ = quality; }
    // Anything but Disable draws shadows.
    static bool shadowsEnabled() { return shadows_ != ShadowQuality::Disable; }
    static void SetShadowsEnabled(bool on) { shadows_ = on ? ShadowQuality::HardOnly : ShadowQuality::Disable; }

    // The share of the window's pixels, each way, that the 3D view is drawn at: 0.25 to 1.
    static float renderScale() { return renderScale_; }
    static void SetRenderScale(float scale) { renderScale_ = std::clamp(scale, 0.25f, 1.0f); }

    // True while a renderer draws the frames (a window): what only shows on screen, such as
    // the view cones' meshes, is built only then.
    static bool framesDrawn() { return framesDrawn_; }
    static void SetFramesDrawn(bool drawn) { framesDrawn_ = drawn; }

    // The project's default, restored at the start of every run.
    static void Reset() {
        shadows_ = ShadowQuality::All;
        renderScale_ = 1;
    }

private:
    static inline ShadowQuality shadows_ = ShadowQuality::All;
    static inline float renderScale_ = 1;
    static inline bool framesDrawn_ = false;
};

}  // namespace hm
