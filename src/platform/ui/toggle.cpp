/*
 * Keeps an on/off state and enables the check mark to match; clicks go through SetIsOn, which
 * notifies listeners, while SetIsOnWithoutNotify changes the state silently.
 */
#include "platform/ui/toggle.hpp"

#include "platform/assets/type_registry.hpp"
#include "platform/ui/graphic.hpp"

namespace hm::ui {

HM_REGISTER_COMPONENT(Toggle)

void Toggle::Fields(FieldVisitor& f) {
    f("interactable", interactable);
    f("disabledColor", disabledColor);
    f("isOn", isOn_);
    f("graphic", graphic);
    f("onValueChanged", onValueChanged);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    UpdateGraphic();
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    // State and graphic are already updated, so a listener that reads isOn sees the new value.
    onValueChanged.Invoke(MethodArgument{isOn_});
    valueChanged.Invoke(isOn_);
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

}  // namespace hm::ui
