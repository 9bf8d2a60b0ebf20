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

// The part of a window the game draws in, in the window's drawable pixels from its lower-left
// corner.
struct PlayedArea {
    int x = 0, y = 0, width = 1, height = 1;
    bool operator==(const PlayedArea&) const = default;
};

// The game is made for portrait phones and tablets: a window wider than a 3:4 tablet shows the
// game's picture at 3:4, centred between two bars, so no level or menu shows what its framing
// never meant to show (a level's camera and HUD are proven for the shapes of phones and
// tablets). A narrower window is played whole.
inline PlayedArea PlayedAreaOf(int drawableWidth, int drawableHeight) {
    const int width = std::max(drawableWidth, 1), height = std::max(drawableHeight, 1);
    const long widest = (static_cast<long>(height) * 3 + 3) / 4;  // 3:4, rounded up
    if (width <= widest) return {0, 0, width, height};
    const int played = static_cast<int>(widest);
    return {(width - played) / 2, 0, played, height};
}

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
