// Engine: runs the game in a fixed order, the same in a window, in a browser and headless.
// One step of the game:
//  1) input events   2) fixed steps: FixedUpdate, physics, contacts (bounded per step)
//  3) Update, routines, tweens   4) animation   5) LateUpdate
//  6) end-of-frame routines, destruction, a pending scene load.
// Drawing is apart from the steps: a shell draws once per display frame, after however many
// steps real time called for (see fixed_step_loop.hpp), so the game plays the same whatever
// the display's rate. Destruction asked for inside a phase happens at the end of that phase.
#pragma once

#include <functional>
#include <vector>

namespace hm {

class Scene;

class Engine {
public:
    // The real time one step of the game stands for: a script's frame, a proof's frame.
    static constexpr float kStepSeconds = 1.0f / 60.0f;

    // Resets time, input, routines and tweens: one engine per run (or per test).
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Advances the game by one step of this many real seconds (everything but drawing).
    void Step(float unscaledSeconds = kStepSeconds);
    // The render phase: draws what the last step left (through onRender). False, and nothing
    // drawn, before the first step and right after a step that loaded a scene: its components
    // have not started yet, so the shell keeps the picture it has.
    bool Draw();
    // A step and its drawing, for tests and tools that play the game one frame at a time.
    void Frame(float unscaledSeconds);
    void RunFrames(int count, float unscaledSeconds = kStepSeconds);

    // Called by Draw (the window shell draws there).
    std::function<void()> onRender;

private:
    std::vector<Scene*> Scenes() const;
    void FixedSteps();
    void EndOfStep();

    double accumulator_ = 0;  // scaled seconds not yet stepped
    bool sceneStarted_ = false;  // the active scene has had a step since it was loaded
};

}  // namespace hm
