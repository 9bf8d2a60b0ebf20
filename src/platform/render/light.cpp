/*
 * Registers the light component and finds the sun by scanning the scene's lights for an active
 * one.
 */
#include "platform/render/light.hpp"

#include "platform/assets/type_registry.hpp"
#include "platform/core/scene.hpp"

namespace hm {

HM_REGISTER_COMPONENT(Light)

Light* Light::FindSun(const Scene& scene) {
    for (Light* light : scene.FindObjectsOfType<Light>())
        if (light->isActiveAndEnabled()) return light;
    return nullptr;
}

}  // namespace hm
