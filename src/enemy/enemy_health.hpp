// EnemyHealth: an enemy's health, and the news of its death, raised once: on the hit that
// takes a living enemy to 0 or below. Further hits lower it further and raise nothing.
// A settings asset; every enemy works on a private copy.
#pragma once

#include "platform/assets/asset.hpp"
#include "platform/core/delegate.hpp"
#include "platform/core/math.hpp"

namespace hm {

class EnemyHealth : public Asset {
    HM_ASSET(EnemyHealth)
public:
    using DieEvent = Delegate<Vector3, Vector3>;  // (Force, Torque), world vectors

    float health = 100;  // dead at 0 or below
    DieEvent OnDieEvent;

    void Fields(FieldVisitor& f) override { f("health", health); }

    void TakeDamage(float amount, Vector3 Force, Vector3 Torque) {
        const bool wasAlive = health > 0;
        health -= amount;
        if (wasAlive && health <= 0 && OnDieEvent.HasSubscribers()) OnDieEvent(Force, Torque);
    }
    bool IsDie() const { return health <= 0; }
};

}  // namespace hm
