#include "platform/render/shadow_frustum.hpp"

#include <cmath>

namespace hm {

Matrix4 ShadowViewProjection(const ShadowFrustumInput& in) {
    const float tanY = std::tan(in.fieldOfView * kDeg2Rad * 0.5f);
    const float tanX = tanY * in.aspect;
    const float n = in.nearPlane, f = std::max(in.shadowDistance, in.nearPlane + 0.01f);
    // The smallest sphere through the slice's corners lies on its axis; for a wide slice
    // the far corners alone decide, so take the better of the two simple choices.
    const float farHalfDiagonal2 = f * f * (tanX * tanX + tanY * tanY);
    const float nearHalfDiagonal2 = n * n * (tanX * tanX + tanY * tanY);
    float centreDepth = 0.5f * (f * f + farHalfDiagonal2 - n * n - nearHalfDiagonal2) / (f - n);
    centreDepth = std::clamp(centreDepth, n, f);
    const float radius = std::ceil(std::sqrt((f - centreDepth) * (f - centreDepth) + farHalfDiagonal2) * 16.0f) / 16.0f;

    Vector3 centre = in.cameraPosition + in.cameraRotation * Vector3::forward() * centreDepth;
    Vector3 direction = in.lightDirection.normalized();
    if (direction.sqrMagnitude() < 0.5f) direction = Vector3::down();
    Vector3 up = std::fabs(direction.y) > 0.99f ? Vector3::forward() : Vector3::up();
    Quaternion lightRotation = Quaternion::LookRotation(direction, up);

    // Snap the centre to the texel grid of the light's view.
    const float texel = 2 * radius / static_cast<float>(std::max(in.mapSize, 1));
    Quaternion toLight = lightRotation.Inverse();
    Vector3 local = toLight * centre;
    local.x = std::floor(local.x / texel) * texel;
    local.y = std::floor(local.y / texel) * texel;
    centre = lightRotation * local;

    Vector3 eye = centre - direction * (radius + in.casterMargin);
    Matrix4 view = Matrix4::LookFrom(eye, lightRotation);
    Matrix4 projection = Matrix4::Orthographic(-radius, radius, -radius, radius, 0, 2 * radius + in.casterMargin);
    return projection * view;
}

}  // namespace hm
