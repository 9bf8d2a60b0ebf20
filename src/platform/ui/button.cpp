/*
 * Clicks and code share one path, Press, which runs onClick before clicked and does nothing while
 * not interactable.
 */
#include "platform/ui/button.hpp"

#include "platform/assets/type_registry.hpp"

namespace hm::ui {

HM_REGISTER_COMPONENT(Button)

void Button::Fields(FieldVisitor& f) {
    f("interactable", interactable);
    f("disabledColor", disabledColor);
    f("onClick", onClick);
}

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
    clicked.Invoke();
}

}  // namespace hm::ui
