// ViewFrustum: what a camera's view holds and how big a thing is in it — the renderer skips
// meshes wholly outside the view and picks a round shape's level of detail by its size in
// pixels. Built from the camera's world-to-clip matrix, so perspective and orthographic views
// are the same to it.
#pragma once

#include <array>

#include "platform/core/matrix4.hpp"
#include "platform/render/shadow_frustum.hpp"

namespace hm {

class Camera;

// A sphere around a mesh as drawn: its bounds moved and scaled by the model matrix.
struct BoundingSphere {
    Vector3 centre;
    float radius = 0;
    static BoundingSphere Of(const WorldBounds& local, const Matrix4& model);
};

class ViewFrustum {
public:
    // `pixelHeight` is the height of the picture the view is drawn into.
    ViewFrustum(const Camera& camera, int pixelHeight);
    ViewFrustum(const Matrix4& viewProjection, Vector3 eye, float pixelsPerUnitAtUnitDistance, bool orthographic);

    // False only when the sphere lies wholly outside one of the six planes of the view.
    bool Sees(const BoundingSphere& sphere) const;
    // How many pixels the sphere's diameter covers on screen.
    float PixelsAcross(const BoundingSphere& sphere) const;

private:
    std::array<std::array<float, 4>, 6> planes_{};  // a x + b y + c z + d >= 0 inside, (a, b, c) of unit length
    Vector3 eye_;
    float pixelsPerUnit_ = 1;  // at one unit of distance (perspective) or anywhere (orthographic)
    bool orthographic_ = false;
};

}  // namespace hm
