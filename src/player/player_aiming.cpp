/*
 * Points bones along a direction with LookAt; the easing overload blends the direction first, then
 * passes it to the plain one.
 */
#include "player/player_aiming.hpp"

#include "platform/assets/type_registry.hpp"

namespace hm {

HM_REGISTER_ASSET(PlayerAiming)

void PlayerAiming::AimAtDirection(const std::vector<Ref<Node>>& bones, Vector3 direction) const {
    for (const Ref<Node>& bone : bones) {
        Node* node = bone.Get();
        if (!node) continue;
        node->LookAt(node->position() + direction * lookDistance + RotationOffset, Vector3::up());
    }
}

Vector3 PlayerAiming::AimAtDirection(const std::vector<Ref<Node>>& bones, Vector3 from, Vector3 to,
                                     float delta) const {
    if (!EnableSmoothResetBones) return Vector3::zero();
    // With the default rate of 5 and a 0.02 s frame, each call covers a tenth of the remaining
    // difference.
    const Vector3 eased = Vector3::Lerp(from, to, Mathf::Clamp01(bonesRotationSpeed * delta));
    AimAtDirection(bones, eased);
    return eased;
}

}  // namespace hm
