#include "enemy/people_controller.hpp"

#include <memory>

#include "platform/assets/type_registry.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/time.hpp"

namespace hm {

HM_REGISTER_COMPONENT(PeopleController)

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
    if (PeopleUiManager* texts = uiManager.Get()) texts->DisplayHelp(kHelpText, Time::deltaTime());
}

}  // namespace hm
