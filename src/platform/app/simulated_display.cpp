/*
 * Gives a fixed-step loop display frames at computed times, first scheduling the script frames
 * whose moment has come.
 */
#include "platform/app/simulated_display.hpp"

#include "platform/app/input_script.hpp"

namespace hm {

SimulatedDisplay::SimulatedDisplay(FixedStepLoop& loop, const InputScript& script, double hz)
    : loop_(loop), script_(script), hz_(hz) {
    loop_.Start(0);
    // Faster than the steps, pictures fall between them; at their rate each shows a new step.
    loop_.SetBlending(hz * loop_.stepSeconds() > 1 + 1e-9);
}

double SimulatedDisplay::now() const { return static_cast<double>(frame_) / hz_; }

DisplayFrameReport SimulatedDisplay::NextFrame() {
    ++frame_;
    return FrameAt(now());
}

DisplayFrameReport SimulatedDisplay::FrameAt(double time) {
    const double step = loop_.stepSeconds();
    const long lastScriptFrame = script_.LastFrame();
    for (; nextScriptFrame_ <= lastScriptFrame; ++nextScriptFrame_) {
        const double happened = (static_cast<double>(nextScriptFrame_) - 0.5) * step;
        // The member index stays here for the next call, so each script frame is scheduled once.
        if (happened > time) break;
        loop_.Schedule(happened, [this, frame = nextScriptFrame_] { script_.PushFrame(frame); });
    }
    return loop_.RunDisplayFrame(time);
}

}  // namespace hm
