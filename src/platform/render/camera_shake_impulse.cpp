/*
 * Fires one shake on the level's shared CameraShake when the component starts; without an instance
 * nothing happens.
 */
#include "platform/render/camera_shake_impulse.hpp"

#include "platform/assets/type_registry.hpp"
#include "platform/render/camera_shake.hpp"

namespace hm {

HM_REGISTER_COMPONENT(CameraShakeImpulse)

void CameraShakeImpulse::Start() {
    if (CameraShake* shake = CameraShake::Instance.Get()) shake->ShakeOnce(magnitude, roughness, fadeInTime, fadeOutTime);
}

}  // namespace hm
