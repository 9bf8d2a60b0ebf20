// Button: a click (press and release on it) while interactable calls the designer's wired
// actions, then the handlers code added. It needs a raycast target on its node or below.
#pragma once

#include "platform/assets/action_list.hpp"
#include "platform/core/delegate.hpp"
#include "platform/ui/pointer_events.hpp"
#include "platform/ui/selectable.hpp"

namespace hm::ui {

class Button : public Selectable, public IPointerClickHandler {
    HM_COMPONENT(Button)
public:
    ActionList onClick;
    Delegate<> clicked;

    void Fields(FieldVisitor& f) override;
    void OnPointerClick(const PointerEventData&) override { Press(); }
    // Does what a click does (nothing while not interactable).
    void Press();
};

}  // namespace hm::ui
