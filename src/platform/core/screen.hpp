// The screen the game draws on: its size in pixels (the window's drawable size, or the
// virtual screen of a headless run) and its safe area.
#pragma once

namespace hm {

struct SafeArea {
    float x = 0, y = 0, width = 0, height = 0;
};

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static SafeArea safeArea() { return safeArea_.width > 0 ? safeArea_ : SafeArea{0, 0, float(width_), float(height_)}; }
    static void SetSize(int width, int height) {
        width_ = width > 0 ? width : 1;
        height_ = height > 0 ? height : 1;
    }
    static void SetSafeArea(SafeArea area) { safeArea_ = area; }
    // Whether the game asks for full screen; the window shell follows it.
    static bool fullScreen() { return fullScreen_; }
    static void SetFullScreen(bool on) { fullScreen_ = on; }

private:
    static inline int width_ = 540;
    static inline int height_ = 960;
    static inline SafeArea safeArea_;
    static inline bool fullScreen_ = false;
};

}  // namespace hm
