#include "platform/anim/animation_system.hpp"

#include "platform/anim/animator.hpp"
#include "platform/core/scene.hpp"

namespace hm {

void AnimationSystem::AnimationPass(float deltaTime) {
    // Events may add, disable or destroy animators; the pass works on a list taken first
    // and asks again before each one.
    running_.clear();
    for (Animator* animator : scene_.ComponentsOfType<Animator>())
        if (!animator->IsDestroyed() && animator->isActiveAndEnabled()) running_.emplace_back(animator);
    for (const Ref<Animator>& ref : running_) {
        Animator* animator = ref.Get();
        if (animator && !animator->IsDestroyed() && animator->isActiveAndEnabled()) animator->Advance(deltaTime);
    }
}

}  // namespace hm
