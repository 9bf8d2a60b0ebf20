// The screen the game draws on: its size in pixels (the window's drawable size, or the
// virtual screen of a headless run) and its safe area. On a desktop the safe area is the whole
// drawable area, unless a designer previews a phone's notch with insets (--safe-area).
#pragma once

#include <algorithm>

namespace hm {

// In pixels, from the lower-left corner.
struct SafeArea {
    float x = 0, y = 0, width = 0, height = 0;
};

// Pixels kept clear at each edge of the screen.
struct SafeAreaInsets {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const SafeAreaInsets&) const = default;
};

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    // The screen less its insets; an inset too wide for a resized screen leaves at least a pixel.
    static SafeArea safeArea() {
        const int left = std::clamp(insets_.left, 0, width_ - 1);
        const int bottom = std::clamp(insets_.bottom, 0, height_ - 1);
        const int right = std::clamp(insets_.right, 0, width_ - 1 - left);
        const int top = std::clamp(insets_.top, 0, height_ - 1 - bottom);
        return {float(left), float(bottom), float(width_ - left - right), float(height_ - bottom - top)};
    }
    static void SetSize(int width, int height) {
        width_ = width > 0 ? width : 1;
        height_ = height > 0 ? height : 1;
    }
    static SafeAreaInsets safeAreaInsets() { return insets_; }
    static void SetSafeAreaInsets(SafeAreaInsets insets) { insets_ = insets; }
    // Whether the game asks for full screen; the window shell follows it.
    static bool fullScreen() { return fullScreen_; }
    static void SetFullScreen(bool on) { fullScreen_ = on; }

private:
    static inline int width_ = 540;
    static inline int height_ = 960;
    static inline SafeAreaInsets insets_;
    static inline bool fullScreen_ = false;
};

}  // namespace hm
