// PlayerAiming: turns the character's aiming bones so that the weapon points along the
// joystick while aiming, and eases them back to straight ahead in cover. The player calls it
// after every animation pass, so it overrides the animated pose of those bones.
//
// A settings asset shared by every level while the game runs; EnableSmoothResetBones is its
// only state that lives across frames.
#pragma once

#include <vector>

#include "platform/assets/asset.hpp"
#include "platform/core/math.hpp"
#include "platform/core/node.hpp"

namespace hm {

class PlayerAiming : public Asset {
    HM_ASSET(PlayerAiming)
public:
    float lookDistance = 5;        // world units along the aim to each bone's look target
    float bonesRotationSpeed = 5;  // easing rate back to straight ahead, per second
    Vector3 RotationOffset;        // world offset added to every look target
    // Whether the bones ease back while in cover: off on arrival at a new position, on again
    // at every joystick press.
    bool EnableSmoothResetBones = true;

    void Fields(FieldVisitor& f) override {
        f("lookDistance", lookDistance);
        f("bonesRotationSpeed", bonesRotationSpeed);
        f("RotationOffset", RotationOffset);
        f("EnableSmoothResetBones", EnableSmoothResetBones);
    }

    // Turns every bone, in order, so its forward axis points at its own position plus
    // direction × lookDistance + RotationOffset, world up as up. Each bone's position is read
    // after the bones before it have turned. `direction` is used as given (not normalised).
    void AimAtDirection(const std::vector<Ref<Node>>& bones, Vector3 direction) const;
    // Eases from `from` towards `to` by bonesRotationSpeed × delta (clamped to one step) and
    // aims the bones along the result, which it returns. With EnableSmoothResetBones off it
    // touches no bone and returns zero.
    Vector3 AimAtDirection(const std::vector<Ref<Node>>& bones, Vector3 from, Vector3 to, float delta) const;
};

}  // namespace hm
