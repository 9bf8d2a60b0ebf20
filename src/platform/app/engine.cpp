/*
 * Advances the game one step at a time and draws the result. Step fixes the order: pending starts,
 * input, fixed steps, updates, routines and tweens, animation, late updates, then the end-of-step
 * work, where a requested scene load is processed. Time, input, routines, tweens and scenes are
 * reached through static calls, so engines alive together would share them.
 */
#include "platform/app/engine.hpp"

#include "platform/app/shell_keys.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/input.hpp"
#include "platform/core/routines.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/time.hpp"
#include "platform/tween/tween_manager.hpp"

namespace hm {

Engine::Engine() {
    Time::Reset();
    Input::Reset();
    Routines::Clear();
    TweenManager::Clear();
}

// Scenes go first, so routines or tweens started during their teardown are cleared too.
Engine::~Engine() {
    SceneManager::Shutdown();
    Routines::Clear();
    TweenManager::Clear();
    Input::Reset();
}

std::vector<Scene*> Engine::Scenes() const {
    std::vector<Scene*> scenes;
    if (Scene* active = SceneManager::GetActiveScene()) scenes.push_back(active);
    scenes.push_back(&SceneManager::PersistentScene());
    return scenes;
}

void Engine::FixedSteps() {
    double& accumulator = accumulator_;
    // Time short of a full step carries over: with a 0.02 s step, frames of 1/60 s run no step,
    // then one, leaving about 0.0133.
    accumulator += Time::unscaledDeltaTime() * Time::effectiveTimeScale();
    const double step = Time::fixedDeltaTime();
    int steps = 0;
    Time::SetInFixedStep(true);
    // The tolerance lets a sum that rounding left just under a step still count as one.
    while (accumulator + 1e-9 >= step && steps < Time::kMaxFixedStepsPerFrame) {
        accumulator -= step;
        ++steps;
        Time::AdvanceFixed();
        for (Scene* s : Scenes()) {
            s->RunPendingStarts();
            s->FixedUpdateAll();
            s->FlushDestroyed();
        }
        // A second loop, so FixedUpdate has run in both scenes before any system steps.
        for (Scene* s : Scenes()) {
            for (auto& system : s->systems()) system->FixedStep(static_cast<float>(step));
            for (auto& system : s->systems()) system->AfterFixedStep();
            s->FlushDestroyed();
        }
    }
    // A frame too long for the step budget drops the rest instead of spiralling.
    if (steps == Time::kMaxFixedStepsPerFrame && accumulator > step) accumulator = 0;
    Time::SetInFixedStep(false);
}

void Engine::Step(float unscaledSeconds) {
    Time::BeginFrame(unscaledSeconds);

    // Components that joined since the last step (a scene just loaded) start before this
    // step's input reaches them: a press on a scene's first step finds them ready.
    for (Scene* s : Scenes()) s->RunPendingStarts();
    Input::BeginFrame();
    ApplyShellKeys(Input::FrameEvents());
    for (Scene* s : Scenes())
        for (auto& system : s->systems()) system->OnInput(Input::FrameEvents());
    for (Scene* s : Scenes()) s->FlushDestroyed();

    FixedSteps();

    for (Scene* s : Scenes()) {
        // Components created during input or the fixed steps start here, before their first
        // update.
        s->RunPendingStarts();
        s->UpdateAll();
        s->FlushDestroyed();
    }
    Routines::RunDue();
    TweenManager::Update(Time::deltaTime(), Time::unscaledDeltaTime());
    for (Scene* s : Scenes()) s->FlushDestroyed();

    for (Scene* s : Scenes())
        for (auto& system : s->systems()) system->AnimationPass(Time::deltaTime());
    for (Scene* s : Scenes()) s->FlushDestroyed();

    for (Scene* s : Scenes()) {
        s->LateUpdateAll();
        s->FlushDestroyed();
    }
    EndOfStep();
}

void Engine::EndOfStep() {
    Routines::RunEndOfFrame();
    for (Scene* s : Scenes()) s->FlushDestroyed();
    // Must be read before the load is processed. A pending load makes Draw skip this frame,
    // because the new scene's components get their starts only in the next Step.
    sceneStarted_ = !SceneManager::HasPendingLoad();
    SceneManager::ProcessPendingLoad();
}

bool Engine::Draw() {
    if (!sceneStarted_) return false;
    for (Scene* s : Scenes())
        for (auto& system : s->systems()) system->Render();
    if (onRender) onRender();
    return true;
}

void Engine::Frame(float unscaledSeconds) {
    Step(unscaledSeconds);
    Draw();
}

void Engine::RunFrames(int count, float unscaledSeconds) {
    for (int i = 0; i < count; ++i) Frame(unscaledSeconds);
}

}  // namespace hm
