#include "enemy/people_controller.hpp"

#include <algorithm>
#include <memory>

#include "level/game_manager.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/time.hpp"
#include "platform/physics/collider.hpp"
#include "services/audio_manager.hpp"

namespace hm {

HM_REGISTER_COMPONENT(PeopleController)

std::string PeopleController::PenaltyText(int penalty) {
    return std::string("-").append(std::to_string(penalty)).append(" !!");
}

void PeopleController::Awake() {
    PeopleUiManager* shared = uiManager.Get();
    if (!shared) return;
    // The countdown is per bystander; the copy lives as long as the scene.
    std::unique_ptr<PeopleUiManager> copy = CloneAs(*shared);
    if (!copy) return;
    copy->Init(&node());
    uiManager = static_cast<PeopleUiManager*>(scene().AdoptAsset(std::move(copy)));
}

void PeopleController::Update() {
    if (hit_) {
        Fall(Time::deltaTime());
        return;
    }
    if (PeopleUiManager* texts = uiManager.Get()) texts->DisplayHelp(kHelpText, Time::deltaTime());
}

void PeopleController::OnShot(Vector3 direction) {
    if (hit_) return;
    hit_ = true;
    // The body meets no second bullet.
    for (Collider* body : node().GetComponentsInChildren<Collider>(true)) body->SetEnabled(false);
    if (GameManager* level = GameManager::Instance.Get()) level->levelSettings.Score -= hitPenalty;
    if (PeopleUiManager* texts = uiManager.Get()) texts->DisplayNegative(PenaltyText(hitPenalty));
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlayOneShoot(cry, 1, 1);
    // Away from the shot: the axis lies on the ground, across the bullet's flight.
    Vector3 flight{direction.x, 0, direction.z};
    if (flight.sqrMagnitude() < kEpsilon) flight = node().forward();
    fallAxis_ = Vector3::Cross(Vector3::up(), flight).normalized();
    standing_ = node().rotation();
}

void PeopleController::Fall(float deltaTime) {
    if (fallen_ >= fallTime) return;
    fallen_ = std::min(fallen_ + std::max(deltaTime, 0.0f), fallTime);
    const float t = fallTime > 0 ? fallen_ / fallTime : 1;
    // Slow at first, then faster, as a body topples.
    node().SetRotation(Quaternion::AngleAxis(90 * t * t, fallAxis_) * standing_);
}

}  // namespace hm
