// PeopleController: a bystander of a level. Its only behaviour is to call "Help!" over its
// head at a fixed interval of scaled game time (so it stands still while time stands still).
#pragma once

#include "enemy/people_ui_manager.hpp"
#include "platform/core/component.hpp"

namespace hm {

class PeopleController : public Component {
    HM_COMPONENT(PeopleController)
public:
    Ref<PeopleUiManager> uiManager;  // replaced by a private copy at creation

    void Fields(FieldVisitor& f) override { f("uiManager", uiManager); }

    void Awake() override;
    void Update() override;

    PeopleUiManager* UiManager() const { return uiManager.Get(); }

    static constexpr const char* kHelpText = "Help!";
};

}  // namespace hm
