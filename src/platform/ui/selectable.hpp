// Selectable: the part every control shares — whether the player may use it now.
#pragma once

#include "platform/core/component.hpp"

namespace hm::ui {

class Selectable : public Component {
public:
    // A control that is not interactable ignores the pointer; code may still set its value.
    bool interactable = true;

    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
};

}  // namespace hm::ui
