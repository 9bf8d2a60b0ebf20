// Application-wide frame pacing: the target frame rate and the vertical-sync count that a
// level or menu asks for. The window shell reads them; a headless run keeps its fixed step.
#pragma once

namespace hm {

class Application {
public:
    // Frames per second the window aims for; -1 lets the platform choose.
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    // 0 switches vertical sync off; n waits for n vertical blanks per frame.
    static int vSyncCount() { return vSyncCount_; }
    static void SetVSyncCount(int count) { vSyncCount_ = count < 0 ? 0 : count; }

private:
    static inline int targetFrameRate_ = -1;
    static inline int vSyncCount_ = 1;
};

}  // namespace hm
