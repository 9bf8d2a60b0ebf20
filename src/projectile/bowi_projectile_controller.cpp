/*
 * Ends the arrow's flight at a wall and passes only the head tag to the zone check. Both collision
 * handlers ignore whatever is not a wall, then stick the arrow before sounding the wall hit.
 */
#include "projectile/bowi_projectile_controller.hpp"

#include "platform/assets/type_registry.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/collision.hpp"
#include "projectile/shot_audio.hpp"

namespace hm {

HM_REGISTER_COMPONENT(BowiProjectileController)

void BowiProjectileController::OnLinearCollision(Collision& collision) {
    if (!IsWall(collision)) return;
    StickInWall();
    // The shot still sounding gives way to the arrow striking the wall.
    StopSharedSound();
    PlayWallSound();
}

void BowiProjectileController::OnCurvedCollision(Collision& collision) {
    if (!IsWall(collision)) return;
    StickInWall();
    PlayWallSound();
}

void BowiProjectileController::OnTriggerEnter(Collider& other) {
    HitZoneTagged(other.node(), hitTagsNames.enemyHead);
}

}  // namespace hm
