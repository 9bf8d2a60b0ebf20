// EnemyHealth, EnemyAnimation and EnemyEffects.
#include "enemy/enemy_animation.hpp"
#include "enemy/enemy_effects.hpp"
#include "enemy/enemy_health.hpp"
#include "platform/assets/instantiate.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/particle_burst.hpp"

namespace hm {

HM_REGISTER_ASSET(EnemyHealth)
HM_REGISTER_ASSET(EnemyAnimation)
HM_REGISTER_ASSET(EnemyEffects)

// --- EnemyAnimation ------------------------------------------------------------------------

void EnemyAnimation::Fields(FieldVisitor& f) {
    f("animatorParametres", animatorParametres);
    f("animatorStats", animatorStats);
    f("animator", animator);
}

void EnemyAnimation::Init(Node* self) { animator = self ? self->GetComponent<Animator>() : nullptr; }

void EnemyAnimation::SetWalking(bool walking) {
    EnemyAnimationParametres::BoolParametre& flag = animatorParametres.isWalking;
    // The stored value stands for the animator's parameter, so it has to start out equal to it: a
    // request that matches it writes nothing.
    if (flag.value == walking) return;
    flag.value = walking;
    if (Animator* a = animator.Get()) a->SetBool(flag.name, walking);
}

void EnemyAnimation::ToTrackingMode() {
    // Fades by state name and leaves the walking flag alone, so the next ToNormalIdle or
    // ToNormalWalk still compares with the value last written.
    if (Animator* a = animator.Get())
        a->CrossFade(animatorStats.combatIdleLooking.name, animatorStats.combatIdleLooking.normalizeTransitionDuration);
}

void EnemyAnimation::ToCatchingMode() {
    if (Animator* a = animator.Get())
        a->CrossFade(animatorStats.combatIdle.name, animatorStats.combatIdle.normalizeTransitionDuration);
}

void EnemyAnimation::Disable() {
    if (Animator* a = animator.Get()) a->SetEnabled(false);
}

// --- EnemyEffects ----------------------------------------------------------------------------

Node* EnemyEffects::EmitBloodEffect(Scene& scene, Vector3 point, Vector3 direction) const {
    const Node* blood = bloodEffect.bloodTemplate.Get();
    // Without a template there is no blood, and the caller gets null.
    if (!blood) return nullptr;
    Node* clone = Instantiate(*blood, scene);
    clone->SetPosition(point);
    // The squared length is compared with the squared limit, which spares a root. A zero direction
    // has no orientation to give, so it is left out.
    if (direction.sqrMagnitude() > kEpsilon * kEpsilon)
        clone->SetRotation(Quaternion::LookRotation(direction * -1.0f, Vector3::up()));
    // Must follow the orienting, which would overwrite it. The angles are summed axis by axis: a
    // yaw of 90 with an additional 15 becomes 105.
    clone->SetEulerAngles(clone->eulerAngles() + bloodEffect.additionalRotation);
    if (ParticleBurst* burst = clone->GetComponentInChildren<ParticleBurst>()) burst->Play();
    return clone;
}

}  // namespace hm
