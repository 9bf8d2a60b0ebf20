// Engine: runs one frame of the game in a fixed order, the same in a window and headless:
//  1) input events   2) fixed steps: FixedUpdate, physics, contacts (bounded per frame)
//  3) Update, routines, tweens   4) animation   5) LateUpdate   6) render
//  7) end-of-frame routines, destruction, a pending scene load.
// Destruction asked for inside a phase happens at the end of that phase.
#pragma once

#include <functional>
#include <vector>

namespace hm {

class Scene;

class Engine {
public:
    // Resets time, input, routines and tweens: one engine per run (or per test).
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Advances the game by one frame of this many real seconds.
    void Frame(float unscaledSeconds);
    void RunFrames(int count, float unscaledSeconds = 1.0f / 60.0f);

    // Called after the render phase of each frame (the window shell draws there).
    std::function<void()> onRender;

private:
    std::vector<Scene*> Scenes() const;
    void FixedSteps();

    double accumulator_ = 0;  // scaled seconds not yet stepped
};

}  // namespace hm
