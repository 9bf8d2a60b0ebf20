// RenderSettings: the quality switches of the renderer, changed at run time by the settings
// menu. Shadows take effect from the next frame drawn; the choice is not saved.
#pragma once

namespace hm {

enum class ShadowQuality : int { Disable = 0, HardOnly = 1, All = 2 };

class RenderSettings {
public:
    static ShadowQuality shadows() { return shadows_; }
    static void SetShadows(ShadowQuality quality) { shadows_ = quality; }
    // Anything but Disable draws shadows.
    static bool shadowsEnabled() { return shadows_ != ShadowQuality::Disable; }
    static void SetShadowsEnabled(bool on) { shadows_ = on ? ShadowQuality::HardOnly : ShadowQuality::Disable; }
    // The project's default, restored at the start of every run.
    static void Reset() { shadows_ = ShadowQuality::All; }

private:
    static inline ShadowQuality shadows_ = ShadowQuality::All;
};

}  // namespace hm
