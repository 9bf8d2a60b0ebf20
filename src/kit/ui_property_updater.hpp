// UIPropertyUpdater: a listener that pushes a variable's value into a UI widget whenever its
// event is raised, and once when it is enabled if `raiseWhenEnabled` is on (so a label shows
// the value from the first frame). The widget and the variable are the subclass's fields.
#pragma once

#include "kit/game_event_listener.hpp"

namespace hm {

class UIPropertyUpdater : public GameEventListener {
public:
    bool raiseWhenEnabled = false;

    void Fields(FieldVisitor& f) override {
        GameEventListener::Fields(f);
        f("raiseWhenEnabled", raiseWhenEnabled);
    }

    // Registers as any listener, then updates the widget when `raiseWhenEnabled` is on.
    void EnableLogic() override;
    // Updates the widget when `gameEvent` is set; the `response` list is not run.
    void Response() override;
    // Copies the variable's value into the widget; a missing one of the two changes nothing.
    virtual void Raise() = 0;
};

}  // namespace hm
