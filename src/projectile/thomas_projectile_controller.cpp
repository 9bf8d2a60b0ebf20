/*
 * Picks which wall and trigger contacts reach the shared sticking code.
 */
#include "projectile/thomas_projectile_controller.hpp"

#include "platform/assets/type_registry.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/collision.hpp"

namespace hm {

HM_REGISTER_COMPONENT(ThomasProjectileController)

void ThomasProjectileController::OnLinearCollision(Collision& collision) {
    if (IsWall(collision)) StickInWall();
}

void ThomasProjectileController::OnCurvedCollision(Collision& collision) {
    if (IsWall(collision)) StickInWall();
}

void ThomasProjectileController::OnTriggerEnter(Collider& other) {
    // The shared hit code reports with head set to true, so a body hit reaches the player through
    // HeadHitEnemy.
    HitZoneTagged(other.node(), hitTagsNames.enemyBody);
}

}  // namespace hm
