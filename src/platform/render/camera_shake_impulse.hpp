// CameraShakeImpulse: one shake of the level's camera (CameraShake::Instance) when its node
// starts, so an effect template (a hit's burst, a body's thud) carries its own jolt. The
// shake only moves the drawn camera; nothing of the game reads it.
#pragma once

#include "platform/core/component.hpp"

namespace hm {

class CameraShakeImpulse : public Component {
    HM_COMPONENT(CameraShakeImpulse)
public:
    float magnitude = 1;    // as CameraShake::ShakeOnce takes them
    float roughness = 10;   // noise cells a second
    float fadeInTime = 0.02f;
    float fadeOutTime = 0.25f;

    void Fields(FieldVisitor& f) override {
        f("magnitude", magnitude);
        f("roughness", roughness);
        f("fadeInTime", fadeInTime);
        f("fadeOutTime", fadeOutTime);
    }

    void Start() override;
};

}  // namespace hm
