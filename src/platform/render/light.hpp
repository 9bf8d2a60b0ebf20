// Light: the sun of a scene — a directional light shining along its node's forward axis,
// optionally casting shadows (when the quality setting allows them).
#pragma once

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace hm {

class Scene;

enum class LightShadows : int { None = 0, Hard = 1, Soft = 2 };

class Light : public Component {
    HM_COMPONENT(Light)
public:
    Color color{1, 0.96f, 0.9f, 1};
    float intensity = 1;
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 0.6f;    // 0: no darkening, 1: shadowed areas get ambient light only
    Color ambientColor{0.45f, 0.5f, 0.58f, 1};  // light from the sky where the sun does not reach

    void Fields(FieldVisitor& f) override {
        f("color", color);
        f("intensity", intensity);
        f("shadows", shadows);
        f("shadowStrength", shadowStrength);
        f("ambientColor", ambientColor);
    }

    // The first enabled light of the scene, or null.
    static Light* FindSun(const Scene& scene);
};

}  // namespace hm
