// A display simulated on the game's own clock, for headless runs, scripted window runs and
// tests: frame k of a display of `hz` frames a second comes at k / hz seconds, and an input
// script's frame n happens in the middle of step n's time, (n - 1/2) steps. The script's frames
// are handed to the loop with those times at the first display frame that has reached them, as
// a shell hands over what a finger did since its last frame. At the step rate itself (60 Hz, the
// default) each display frame runs one step with that frame's events, as a script always ran.
// An event aimed at a node finds it where the event's step sees it, at every rate.
#pragma once

#include "platform/app/fixed_step_loop.hpp"

namespace hm {

class InputScript;

class SimulatedDisplay {
public:
    SimulatedDisplay(FixedStepLoop& loop, const InputScript& script, double hz);

    // The next frame of the simulated display.
    DisplayFrameReport NextFrame();
    // A display frame at this real time instead (a window that plays a script against the clock).
    DisplayFrameReport FrameAt(double realSeconds);
    long frames() const { return frame_; }
    // The real time of the last display frame.
    double now() const;

private:
    FixedStepLoop& loop_;
    const InputScript& script_;
    double hz_;
    long frame_ = 0;
    long nextScriptFrame_ = 1;
};

}  // namespace hm
