// A SceneSystem is one engine service attached to every scene (its physics world, its
// animators, its renderer lists). Systems are created by factories registered at start-up,
// so the core knows none of them.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace hm {

class Scene;
struct InputEvent;

class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // Once per frame, before the fixed steps, with this frame's input events.
    virtual void OnInput(const std::vector<InputEvent>&) {}
    // Each physics step, after every FixedUpdate.
    virtual void FixedStep(float) {}
    // Each physics step, after FixedStep: deliver contacts.
    virtual void AfterFixedStep() {}
    // Each frame, after Update, routines and tweens: advance animation.
    virtual void AnimationPass(float) {}
    // Each frame, after LateUpdate.
    virtual void Render() {}
};

using SceneSystemFactory = std::function<std::unique_ptr<SceneSystem>(Scene&)>;

// Registers a system that every scene made from now on gets; returns its slot.
int RegisterSceneSystem(SceneSystemFactory factory);
const std::vector<SceneSystemFactory>& SceneSystemFactories();

}  // namespace hm
