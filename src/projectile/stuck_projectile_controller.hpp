// StuckProjectileController: what Bowi's and Thomas's projectiles share. They fly like the
// ordinary bullet until they stick, in a wall or in an enemy; from then on `distableMovement`
// is set, the physics step does nothing and the projectile stays visible for the rest of the
// level. A solid contact outside the walls is flown through, still listening for the
// surrender; the reflective path flies through every contact, as for the ordinary bullet.
#pragma once

#include <string>

#include "projectile/projectile_controller.hpp"

namespace hm {

class StuckProjectileController : public ProjectileController {
public:
    bool distableMovement = false;  // true once stuck

    void Fields(FieldVisitor& f) override;

    void FixedUpdate() override;
    void OnReflectiveCollision(Collision& collision) override;

protected:
    StuckProjectileController() = default;

    // Sticks in the wall: stops, stays visible, no longer pushed or touched, no longer
    // removed on surrender.
    void StickInWall();
    // A hit on a zone of the counted tag, reported to the player as a head hit; the last
    // allowed hit leaves the projectile stuck in that zone.
    void HitCountedZone(Node& zone);
    // Ends in a bystander it struck: stays stuck in the body and falls with it.
    void StickIn(Node& zone);
    // The variants' trigger contact: a bystander, else a zone of the counted tag.
    void HitZoneTagged(Node& zone, const std::string& countedTag);
};

}  // namespace hm
