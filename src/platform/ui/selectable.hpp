// Selectable: the part every control shares — whether the player may use it now.
#pragma once

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace hm::ui {

class Selectable : public Component {
public:
    // A control that is not interactable ignores the pointer; code may still set its value.
    bool interactable = true;
    // Multiplies the colour of the graphics on its node while it is not interactable.
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
};

}  // namespace hm::ui
