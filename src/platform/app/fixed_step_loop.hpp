// FixedStepLoop: drives the game from a display's frames. The game advances in steps of a
// fixed length of real time (1/60 s), whatever the display does; a display frame runs the
// steps that real time calls for since the last one, then draws once. So a level plays the
// same at 30, 60, 90, 120 or 144 frames a second, and its proofs win on every phone.
//
// How a shell uses it (all times are seconds on one clock of the shell's choice):
//   FixedStepLoop loop(engine);          // engine.onRender draws (GL, or nothing headless)
//   loop.Start(now);                     // optional: else the first display frame starts it
//   each display frame:
//     for each input event since the last one:  loop.Push(event, whenItHappened);
//     DisplayFrameReport r = loop.RunDisplayFrame(now);   // steps, then draws once
//     if (r.drawn) present the picture (swap buffers)
//   - The window shell calls it from its loop, with SDL's event times turned into its clock.
//   - A web shell calls it from the browser's per-display-frame callback, with the callback's
//     timestamp and the events' timeStamp (both milliseconds on the page's clock: divide by 1000).
//   - Headless runs and tests simulate a display: RunDisplayFrame(k / hz) for k = 1, 2, ...
//
// Step n stands for the real time (origin + (n-1)·step, origin + n·step] and runs once a display
// frame has reached its end. An input event goes to the step whose time it happened in, so a
// press and its release are never lost between steps nor seen twice; an event whose step has
// already run (it came late) goes to the next step. After a stall, a display frame runs at most
// kMostStepsPerDisplayFrame steps and lets the rest of the time slip (the game pauses for the
// stall rather than racing through it unseen), and the events of the slipped time still reach
// the first step that runs.
//
// With blending on, a picture drawn between two steps shows the moving nodes blended between
// the last two steps (drawn_poses.hpp), as they stood one step before the display frame's time:
// motion stays even at any rate, for one step of delay. A simulated display turns it on when it
// draws faster than the steps; at or below their rate each picture already shows a new step
// (60 Hz shows exactly what it always has). A real display's frames drift against the steps'
// grid, so a real-time shell turns it on at every rate: without it a frame landing right on a
// step's end would show two steps and the next none.
#pragma once

#include <deque>
#include <functional>
#include <optional>

#include "platform/app/drawn_poses.hpp"
#include "platform/core/input.hpp"

namespace hm {

class Engine;

struct DisplayFrameReport {
    int steps = 0;              // steps run in this display frame
    bool drawn = false;         // the engine drew (false before the first step, right after a scene load)
    double slippedSeconds = 0;  // real time given up after a stall
    double stepSeconds = 0;     // the time the steps took to compute
    double drawSeconds = 0;     // the time drawing took
};

class FixedStepLoop {
public:
    // 0.1 s of game time at most per display frame: a dragged window, a slow scene load or a
    // hitch of the phone costs at most this much unseen play, as a frame of the game has always
    // been capped; a display frame that runs this many steps still takes a few milliseconds.
    static constexpr int kMostStepsPerDisplayFrame = 6;

    explicit FixedStepLoop(Engine& engine, double stepSeconds = 1.0 / 60.0);

    // Sets the real time at which step 1 begins.
    void Start(double realSeconds);
    // Queues an input event that happened at this real time.
    void Push(const InputEvent& event, double realSeconds);
    // Runs `deliver` as the input of the step this real time falls in, in order with the pushed
    // events: an input script hands over its frame there, so that an event aimed at a node finds
    // the node where that step sees it.
    void Schedule(double realSeconds, std::function<void()> deliver);
    // One display frame at this real time: the due steps, then one drawing.
    DisplayFrameReport RunDisplayFrame(double realSeconds);

    void SetBlending(bool on) { blending_ = on; }

    // The run stops stepping after this many steps (a --frames run), or once the game asks to quit.
    void SetStepLimit(std::optional<long> steps) { stepLimit_ = steps; }
    bool finished() const;
    long steps() const { return steps_; }
    double stepSeconds() const { return step_; }
    // The real time at which the next step ends (when it is due).
    double NextStepDue() const { return origin_ + static_cast<double>(steps_ + 1) * step_; }

private:
    struct TimedInput {
        double realSeconds = 0;
        std::function<void()> deliver;
    };
    int DueSteps(double realSeconds) const;
    void RunStep();

    Engine& engine_;
    double step_;
    std::optional<double> originSet_;
    double origin_ = 0;
    long steps_ = 0;
    std::optional<long> stepLimit_;
    std::deque<TimedInput> pending_;
    bool blending_ = false;
    DrawnPoses poses_;
};

}  // namespace hm
