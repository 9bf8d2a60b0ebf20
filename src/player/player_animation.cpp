/*
 * Passes the player's moves on to an Animator as bool parameters, cross-fades and layer weights.
 * Init has to run first, as it looks the animator up; without one, nothing is sent, yet Send still
 * records the value.
 */
#include "player/player_animation.hpp"

#include "platform/assets/type_registry.hpp"

namespace hm {

HM_REGISTER_ASSET(PlayerAnimation)

void PlayerAnimation::Init(Node* node) {
    transform = node;
    // A null node clears the animator, which turns the later calls into no-ops.
    animator = node ? node->GetComponent<Animator>() : nullptr;
    AdjustSpeeds();
}

void PlayerAnimation::AdjustSpeeds() {
    Animator* target = animator.Get();
    if (!target) return;
    for (const auto& state : adjustableStates.states) target->SetFloat(state.name, state.speed);
}

void PlayerAnimation::Send(AnimatorParametres::BoolParametre& parameter, bool value) {
    parameter.value = value;
    if (Animator* target = animator.Get()) target->SetBool(parameter.name, value);
}

void PlayerAnimation::CrossFadeInto(const AnimatorStates::State& state) {
    if (Animator* target = animator.Get()) target->CrossFade(state.name, state.normalizeTransitionDuration);
}

void PlayerAnimation::CoverToPick() { Send(AnimatorParametresNames.isAiming, true); }

void PlayerAnimation::PickToCover() { Send(AnimatorParametresNames.isAiming, false); }

void PlayerAnimation::ShootOnce() { CrossFadeInto(AnimatorStatesNames.shootState); }

void PlayerAnimation::SetLayerWeight(int index, float weight) {
    if (Animator* target = animator.Get()) target->SetLayerWeight(index, weight);
}

void PlayerAnimation::PickOrCoverToRun() {
    CrossFadeInto(AnimatorStatesNames.runState);
    Send(AnimatorParametresNames.isRunning, true);
    // Cleared here as well because the run can begin while the player is still aiming.
    Send(AnimatorParametresNames.isAiming, false);
}

void PlayerAnimation::RunToCover() { Send(AnimatorParametresNames.isRunning, false); }

void PlayerAnimation::ToSurrender() {
    // The remembered value is the once-only guard, and it is also a loaded field: data that stores
    // it as true would suppress the surrender altogether.
    if (AnimatorParametresNames.isSurendered.value) return;
    Send(AnimatorParametresNames.isSurendered, true);
    CrossFadeInto(AnimatorStatesNames.aim_to_surrender);
}

}  // namespace hm
