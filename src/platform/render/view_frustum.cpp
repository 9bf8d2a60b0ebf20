/*
 * Tests bounding spheres against the six planes of a view and estimates their size in pixels. A
 * mesh's box and model matrix become a sphere, which Sees and PixelsAcross then take. The camera
 * constructor only works out the matrix, eye and pixel scale, and leaves the planes to the other
 * constructor.
 */
#include "platform/render/view_frustum.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/node.hpp"
#include "platform/render/camera.hpp"

namespace hm {

BoundingSphere BoundingSphere::Of(const WorldBounds& local, const Matrix4& model) {
    if (local.empty) return {};
    const Vector3 centre = (local.min + local.max) * 0.5f;
    // Rotation keeps the length of the matrix columns, so the longest is the largest stretch. A
    // unit cube scaled by (1, 2, 1) gets the radius 0.866 * 2 = 1.73.
    const float halfDiagonal = 0.5f * (local.max - local.min).magnitude();
    float largestScale = 0;
    for (int column = 0; column < 3; ++column) {
        const Vector3 axis(model.at(0, column), model.at(1, column), model.at(2, column));
        largestScale = std::max(largestScale, axis.magnitude());
    }
    return {model.MultiplyPoint(centre), halfDiagonal * largestScale};
}

// In perspective, a picture 1080 pixels high with a 60 degree field of view gives 1080 / (2 *
// 0.577), about 935 pixels per unit at distance 1.
ViewFrustum::ViewFrustum(const Camera& camera, int pixelHeight)
    : ViewFrustum(camera.ViewProjection(), camera.node().position(),
                  camera.orthographic
                      ? static_cast<float>(pixelHeight) / std::max(2 * camera.orthographicSize, 1e-4f)
                      : static_cast<float>(pixelHeight) / std::max(2 * std::tan(camera.fieldOfView * kDeg2Rad * 0.5f), 1e-4f),
                  camera.orthographic) {}

ViewFrustum::ViewFrustum(const Matrix4& m, Vector3 eye, float pixelsPerUnitAtUnitDistance, bool orthographic)
    : eye_(eye), pixelsPerUnit_(pixelsPerUnitAtUnitDistance), orthographic_(orthographic) {
    // Each plane is the clip-space w plus or minus one of x, y, z (rows of the matrix).
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            // A point is inside when -w <= x <= w, which splits into w + x >= 0 and w - x >= 0;
            // likewise for y and z.
            const float sign = side == 0 ? 1.0f : -1.0f;
            std::array<float, 4> plane{};
            for (int col = 0; col < 4; ++col) plane[static_cast<std::size_t>(col)] = m.at(3, col) + sign * m.at(axis, col);
            const float length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
            // Unit normals make the plane's value a distance in world units, which Sees compares
            // with a radius.
            if (length > 1e-12f)
                for (float& v : plane) v /= length;
            planes_[static_cast<std::size_t>(axis * 2 + side)] = plane;
        }
    }
}

// A sphere just outside a corner of the view can still pass, since no single plane rejects it.
bool ViewFrustum::Sees(const BoundingSphere& s) const {
    for (const auto& p : planes_)
        if (p[0] * s.centre.x + p[1] * s.centre.y + p[2] * s.centre.z + p[3] < -s.radius) return false;
    return true;
}

float ViewFrustum::PixelsAcross(const BoundingSphere& s) const {
    const float diameter = 2 * s.radius;
    if (orthographic_) return diameter * pixelsPerUnit_;
    // A sphere around the eye fills the screen.
    const float distance = Vector3::Distance(eye_, s.centre) - s.radius;
    // This also keeps the division below from a zero or negative distance.
    if (distance <= 1e-3f) return 1e9f;
    return diameter * pixelsPerUnit_ / distance;
}

}  // namespace hm
