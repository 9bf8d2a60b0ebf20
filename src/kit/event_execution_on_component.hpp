// EventExecutionOnComponent: the base of the kit's executors, components that turn a
// condition into one of two designer-wired action lists when asked to Raise, and optionally
// as they are enabled or disabled.
#pragma once

#include "platform/core/component.hpp"

namespace hm {

class EventExecutionOnComponent : public Component {
public:
    bool raiseWhenEnabled = false;
    bool raiseWhenDisabled = false;

    void Fields(FieldVisitor& f) override {
        f("raiseWhenEnabled", raiseWhenEnabled);
        f("raiseWhenDisabled", raiseWhenDisabled);
    }

    void OnEnable() override {
        if (raiseWhenEnabled) Raise();
    }
    void OnDisable() override {
        if (raiseWhenDisabled) Raise();
    }

    // Does nothing in the base.
    virtual void Raise() {}
};

}  // namespace hm
