/*
 * Moves the camera node towards the player's offset position while FollowPlayer is set, and
 * otherwise leaves it alone.
 */
#include "level/camera_controller.hpp"

#include "platform/assets/type_registry.hpp"
#include "platform/core/log.hpp"
#include "platform/core/node.hpp"
#include "platform/core/time.hpp"
#include "player/player_controller.hpp"

namespace hm {

HM_REGISTER_COMPONENT(CameraController)

Vector3 CameraController::Position() const { return node().position(); }

void CameraController::Awake() { RegisterInstance(this); }

void CameraController::FixedUpdate() {
    if (!FollowPlayer) return;
    Log::Info("Following");
    PlayerController* player = PlayerController::Instance.Get();
    if (!player) return;
    const Vector3 target = player->Position() + offset;
    // Covers a share of the remaining distance: a rate of 5 and a delta of 0.02 give a tenth per
    // step.
    node().SetPosition(Vector3::Lerp(Position(), target, Mathf::Clamp01(smoothnees * Time::deltaTime())));
}

}  // namespace hm
