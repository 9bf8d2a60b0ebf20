// Application-wide frame pacing and the request to quit: the target frame rate and the
// vertical-sync count that a level or menu asks for, Quit (the back key on the main
// screen), and the window's loss of focus. The window shell reads them; a headless run
// keeps its fixed step and ends after the frame in which Quit was asked for.
#pragma once

#include "platform/core/delegate.hpp"

namespace hm {

class Application {
public:
    // Frames per second the window aims for; -1 lets the platform choose.
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    // 0 switches vertical sync off; n waits for n vertical blanks per frame.
    static int vSyncCount() { return vSyncCount_; }
    static void SetVSyncCount(int count) { vSyncCount_ = count < 0 ? 0 : count; }

    // Ends the run after the current frame.
    static void Quit() { quitRequested_ = true; }
    static bool quitRequested() { return quitRequested_; }
    // Raised by the window shell when the window loses focus or is minimised (a level
    // pauses itself). Headless and scripted runs never raise it.
    static Delegate<>& focusLost() { return focusLost_; }

    // The start of a run: no quit pending, the platform's pacing.
    static void Reset() {
        quitRequested_ = false;
        targetFrameRate_ = -1;
        vSyncCount_ = 1;
    }

private:
    static inline int targetFrameRate_ = -1;
    static inline int vSyncCount_ = 1;
    static inline bool quitRequested_ = false;
    static inline Delegate<> focusLost_;
};

}  // namespace hm
