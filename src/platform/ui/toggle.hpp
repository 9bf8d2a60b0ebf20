// Toggle: an on/off control. A click while interactable flips it; its change actions run
// only when the state really changes, with the new state as argument. Its check-mark
// graphic is shown while it is on.
#pragma once

#include "platform/assets/action_list.hpp"
#include "platform/core/delegate.hpp"
#include "platform/ui/pointer_events.hpp"
#include "platform/ui/selectable.hpp"

namespace hm::ui {

class Graphic;

class Toggle : public Selectable, public IPointerClickHandler {
    HM_COMPONENT(Toggle)
public:
    Ref<Graphic> graphic;
    ActionList onValueChanged;
    Delegate<bool> valueChanged;

    void Fields(FieldVisitor& f) override;
    void Awake() override { UpdateGraphic(); }
    void OnPointerClick(const PointerEventData&) override;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

private:
    void UpdateGraphic();
    bool isOn_ = true;
};

}  // namespace hm::ui
