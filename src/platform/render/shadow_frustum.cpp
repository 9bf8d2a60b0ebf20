#include "platform/render/shadow_frustum.hpp"

#include <algorithm>
#include <cmath>

namespace hm {

void WorldBounds::Add(Vector3 p) {
    if (empty) {
        min = max = p;
        empty = false;
        return;
    }
    min = Vector3(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
    max = Vector3(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
}

void WorldBounds::AddTransformed(const WorldBounds& local, const Matrix4& model) {
    if (local.empty) return;
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 p((corner & 1) ? local.max.x : local.min.x, (corner & 2) ? local.max.y : local.min.y,
                        (corner & 4) ? local.max.z : local.min.z);
        Add(model.MultiplyPoint(p));
    }
}

namespace {

struct Square {
    float x = 0, y = 0;  // centre in the light's view
    float half = 1;      // half the side
};

// The square of the light's view (x, y) that holds both the sphere's square and the
// casters' box. Its size moves in steps of one world unit, so it stays the same while
// characters walk about inside the level, and the shadow edges with it.
Square FitToCasters(const Square& sphere, const WorldBounds& casters, const Quaternion& toLight) {
    if (casters.empty) return sphere;
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 p((corner & 1) ? casters.max.x : casters.min.x, (corner & 2) ? casters.max.y : casters.min.y,
                        (corner & 4) ? casters.max.z : casters.min.z);
        const Vector3 local = toLight * p;
        minX = std::min(minX, local.x);
        maxX = std::max(maxX, local.x);
        minY = std::min(minY, local.y);
        maxY = std::max(maxY, local.y);
    }
    minX = std::max(minX, sphere.x - sphere.half);
    maxX = std::min(maxX, sphere.x + sphere.half);
    minY = std::max(minY, sphere.y - sphere.half);
    maxY = std::min(maxY, sphere.y + sphere.half);
    if (minX >= maxX || minY >= maxY) return sphere;  // no caster in view: nothing is lost either way
    Square fitted;
    fitted.half = std::min(std::ceil(0.5f * std::max(maxX - minX, maxY - minY) + 0.5f), sphere.half);
    fitted.x = 0.5f * (minX + maxX);
    fitted.y = 0.5f * (minY + maxY);
    return fitted;
}

}  // namespace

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
    const float step = std::max(in.steadyStep, 0.0f);
    // Snapping the centre to the step moves it by up to half a step on each axis.
    const float radius =
        std::ceil((std::sqrt((f - centreDepth) * (f - centreDepth) + farHalfDiagonal2) + step * 0.87f) * 16.0f) / 16.0f;

    const Vector3 centre = in.cameraPosition + in.cameraRotation * Vector3::forward() * centreDepth;
    Vector3 direction = in.lightDirection.normalized();
    if (direction.sqrMagnitude() < 0.5f) direction = Vector3::down();
    Vector3 up = std::fabs(direction.y) > 0.99f ? Vector3::forward() : Vector3::up();
    Quaternion lightRotation = Quaternion::LookRotation(direction, up);
    const Quaternion toLight = lightRotation.Inverse();

    Vector3 local = toLight * centre;
    WorldBounds casters = in.casters;
    if (step > 0) {
        const auto snap = [step](float v) { return std::round(v / step) * step; };
        local = Vector3(snap(local.x), snap(local.y), snap(local.z));
        if (!casters.empty) {
            const auto floorTo = [step](float v) { return std::floor(v / step) * step; };
            const auto ceilTo = [step](float v) { return std::ceil(v / step) * step; };
            casters.min = Vector3(floorTo(casters.min.x), floorTo(casters.min.y), floorTo(casters.min.z));
            casters.max = Vector3(ceilTo(casters.max.x), ceilTo(casters.max.y), ceilTo(casters.max.z));
        }
    }
    const Square square = FitToCasters({local.x, local.y, radius}, casters, toLight);
    // Snap the centre to the texel grid of the light's view.
    const float texel = 2 * square.half / static_cast<float>(std::max(in.mapSize, 1));
    local.x = std::floor(square.x / texel) * texel;
    local.y = std::floor(square.y / texel) * texel;

    // The depth range stays the sphere's: receivers below the casters must still be inside.
    const Vector3 eye = lightRotation * local - direction * (radius + in.casterMargin);
    const Matrix4 view = Matrix4::LookFrom(eye, lightRotation);
    const Matrix4 projection =
        Matrix4::Orthographic(-square.half, square.half, -square.half, square.half, 0, 2 * radius + in.casterMargin);
    return projection * view;
}

}  // namespace hm
