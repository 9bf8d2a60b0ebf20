// Rotator: turns its node at a steady rate in scaled time (menu models, pickups, props).
#pragma once

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace hm {

class Rotator : public Component {
    HM_COMPONENT(Rotator)
public:
    Vector3 degreesPerSecond{0, 90, 0};  // local Euler rates
    bool useUnscaledTime = false;        // keeps turning while the game is paused

    void Fields(FieldVisitor& f) override {
        f("degreesPerSecond", degreesPerSecond);
        f("useUnscaledTime", useUnscaledTime);
    }
    void Update() override;
};

}  // namespace hm
