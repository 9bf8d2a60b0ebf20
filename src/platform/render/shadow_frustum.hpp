// Where the sun's shadow map looks: an orthographic view along the light that covers the
// part of the camera's view nearer than the shadow distance. It is fitted to a sphere
// around that part and moved in whole shadow-map texels, so shadow edges do not crawl as
// the camera turns and moves.
#pragma once

#include "platform/core/matrix4.hpp"

namespace hm {

struct ShadowFrustumInput {
    Vector3 cameraPosition;
    Quaternion cameraRotation;
    float fieldOfView = 60;  // vertical, degrees
    float aspect = 1;
    float nearPlane = 0.3f;
    float shadowDistance = 40;  // shadows end this far from the camera
    Vector3 lightDirection{0, -1, 0};  // the way the light travels
    int mapSize = 2048;                // texels across
    float casterMargin = 30;           // casters this far behind the covered part still cast
};

// World to the shadow map's clip space ([-1, 1] on every axis inside).
Matrix4 ShadowViewProjection(const ShadowFrustumInput& in);

}  // namespace hm
