// AnimationSystem: the scene's animation pass. After Update, routines and tweens, and
// before LateUpdate, it advances every enabled Animator of its scene on an active node by
// the frame's scaled time, in the order the animators were created.
#pragma once

#include <vector>

#include "platform/core/object.hpp"
#include "platform/core/scene_system.hpp"

namespace hm {

class Animator;

class AnimationSystem : public SceneSystem {
public:
    explicit AnimationSystem(Scene& scene) : scene_(scene) {}
    void AnimationPass(float deltaTime) override;

private:
    Scene& scene_;
    std::vector<Ref<Animator>> running_;  // this pass's animators, reused between frames
};

}  // namespace hm
