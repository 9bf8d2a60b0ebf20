// ThomasProjectileController: Thomas's bolt. Like Bowi's arrow it stays stuck, visible, in
// the wall or enemy it ends in, but it counts only body zones (a head is flown through) and
// its wall contacts make no sound.
#pragma once

#include "projectile/stuck_projectile_controller.hpp"

namespace hm {

class ThomasProjectileController : public StuckProjectileController {
    HM_COMPONENT(ThomasProjectileController)
public:
    void OnLinearCollision(Collision& collision) override;
    void OnCurvedCollision(Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace hm
