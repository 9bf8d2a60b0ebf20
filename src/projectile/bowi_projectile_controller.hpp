// BowiProjectileController: Bowi's arrow. It flies like the ordinary bullet but counts only
// head zones, and it stays where it ends, visible: stuck in the wall it meets on a straight or
// curved path, or in the head that takes its last allowed hit. Hitting a wall on a straight
// path cuts the shot's sound for the wall's; on a curved path the two play together.
#pragma once

#include "projectile/stuck_projectile_controller.hpp"

namespace hm {

class BowiProjectileController : public StuckProjectileController {
    HM_COMPONENT(BowiProjectileController)
public:
    void OnLinearCollision(Collision& collision) override;
    void OnCurvedCollision(Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace hm
