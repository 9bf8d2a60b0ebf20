// EnemyTarget: the part of an enemy that the player's side calls. A bullet's hit passes its
// damage to the enemy whose zone it struck, and a shot's noise alerts the living enemies in
// hearing range. The enemy controller derives from it, so the player, the projectiles and
// the shooting settings need to know nothing else about enemies.
//
// A hit zone is a child collider of the enemy (head, body): the target is found on the zone's
// node or its nearest ancestor that has one (FindFor).
#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/node.hpp"
#include "platform/core/scene.hpp"

namespace hm {

class EnemyUiManager;

class EnemyTarget : public Component {
public:
    // `Force` is the impulse along the bullet's flight, `Torque` the spin it gives the body.
    virtual void TakeDamage(float amount, Vector3 Force, Vector3 Torque) = 0;
    virtual bool IsDead() const = 0;
    // Alerted by a shot's noise; an enemy that is already tracking stays as it is.
    virtual void ToTrackingMode() = 0;
    // The floating texts over this enemy (the alert penalty a shot's noise costs is shown
    // there); null for an enemy that shows none.
    virtual EnemyUiManager* UiManager() const { return nullptr; }

    // The target on `zone` or its nearest ancestor that carries one; null when none does.
    static EnemyTarget* FindFor(const Node* zone) { return zone ? zone->GetComponentInParent<EnemyTarget>() : nullptr; }
    // Every target on an active node of the scene, in creation order.
    static std::vector<EnemyTarget*> AllActive(const Scene& scene) { return scene.FindObjectsOfType<EnemyTarget>(); }
};

}  // namespace hm
