// Where the sun's shadow map looks: an orthographic view along the light that covers the
// part of the camera's view nearer than the shadow distance. It is fitted to a sphere
// around that part and moved in whole shadow-map texels, so shadow edges do not crawl as
// the camera turns and moves. When the casters' bounds are known, the map shrinks to the
// part of that view where something can cast a shadow: outside it every surface is sunlit,
// so the same texels are spent on a much smaller area.
#pragma once

#include "platform/core/matrix4.hpp"

namespace hm {

// An axis-aligned box in the world; empty until a point is added.
struct WorldBounds {
    Vector3 min, max;
    bool empty = true;
    void Add(Vector3 p);
    // The box around the eight corners of `local` (a box in a mesh's space) moved by `model`.
    void AddTransformed(const WorldBounds& local, const Matrix4& model);
};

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
    WorldBounds casters;               // empty: cover the whole sphere
    // Above 0: the view moves only in steps of this many world units (the covered sphere grows
    // to make up for it), so a map kept from an earlier frame stays right while the camera
    // shakes or a guard walks about inside the level.
    float steadyStep = 0;
};

// World to the shadow map's clip space ([-1, 1] on every axis inside).
Matrix4 ShadowViewProjection(const ShadowFrustumInput& in);

}  // namespace hm
