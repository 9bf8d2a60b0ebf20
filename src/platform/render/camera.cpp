/*
 * Finds the active scene's main camera through a small cache, and turns a camera's node pose, lens
 * settings and the screen's size into matrices. WorldToScreenPoint and ScreenPointToRay both go
 * through the combined view-projection, and ScreenToWorldPoint builds on the ray. A cached camera
 * is used only while the scene, the switch counter and the tag epoch all match.
 */
#include "platform/render/camera.hpp"

#include <algorithm>
#include <cmath>

#include "platform/assets/scene_manager.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/core/node.hpp"
#include "platform/core/screen.hpp"

namespace hm {

HM_REGISTER_COMPONENT(Camera)

namespace {

struct MainCameraCache {
    const Scene* scene = nullptr;
    std::uint64_t switches = 0;
    std::uint64_t tags = 0;
    bool known = false;
    Ref<Camera> camera;
};

MainCameraCache& MainCache() {
    static MainCameraCache cache;
    return cache;
}

// Cameras switched on or off so far: a camera that comes, goes or changes node activity.
std::uint64_t gCameraSwitches = 0;

}  // namespace

Camera* Camera::main() {
    Scene* scene = SceneManager::GetActiveScene();
    if (!scene) return nullptr;
    MainCameraCache& cache = MainCache();
    // A scene loaded at the address of the one before switches its own cameras on.
    if (cache.known && cache.scene == scene && cache.switches == gCameraSwitches && cache.tags == Node::tagEpoch()) {
        Camera* camera = cache.camera.Get();
        if (!camera) return nullptr;
        if (!camera->IsDestroyed() && camera->isActiveAndEnabled()) return camera;
    }
    // The counters are stored before the search, with an empty camera, so a fruitless search is
    // remembered too.
    cache = {scene, gCameraSwitches, Node::tagEpoch(), true, nullptr};
    for (Camera* c : scene->ComponentsOfType<Camera>()) {
        if (!c->IsDestroyed() && c->isActiveAndEnabled() && c->node().CompareTag("MainCamera")) {
            cache.camera = c;
            break;
        }
    }
    return cache.camera.Get();
}

void Camera::OnEnable() { ++gCameraSwitches; }
void Camera::OnDisable() { ++gCameraSwitches; }

float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }

Matrix4 Camera::ViewMatrix() const { return Matrix4::LookFrom(node().position(), node().rotation()); }

namespace {
// How much taller than its own field of view a camera must see to keep the width of its
// narrowest screen: 1 on screens at least that wide.
float WideningFor(float narrowestAspect, float aspect) {
    // With a narrowest aspect of 0.5625 and a screen of 0.45 the factor is 1.25; a zero on either
    // side gives 1.
    return narrowestAspect > 0 && aspect > 0 && aspect < narrowestAspect ? narrowestAspect / aspect : 1.0f;
}
}  // namespace

float Camera::FieldOfViewOn(float screenAspect) const {
    const float widening = WideningFor(narrowestAspect, screenAspect);
    if (widening == 1.0f) return fieldOfView;
    // The seen height grows with the tangent of the half angle, not with the angle: 60 degrees
    // widened by 1.25 becomes about 71.6, not 75.
    const float halfTan = std::tan(fieldOfView * 0.5f * kDeg2Rad) * widening;
    return std::min(2 * std::atan(halfTan) * kRad2Deg, 179.0f);
}

float Camera::OrthographicSizeOn(float screenAspect) const {
    return orthographicSize * WideningFor(narrowestAspect, screenAspect);
}

Matrix4 Camera::ProjectionMatrix() const {
    if (orthographic) {
        float h = viewOrthographicSize(), w = h * aspect();
        return Matrix4::Orthographic(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4::Perspective(viewFieldOfView(), aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    auto clip = ViewProjection().Transform(world, 1);
    // Depth comes from the node's forward axis rather than from w, so it is in world units for
    // both projections and negative behind the camera.
    float depthAlong = Vector3::Dot(world - node().position(), node().forward());
    // Keeps a point in the eye's own plane from dividing by zero.
    float w = std::fabs(clip[3]) < 1e-9f ? 1e-9f : clip[3];
    float ndcX = clip[0] / w, ndcY = clip[1] / w;
    return {(ndcX * 0.5f + 0.5f) * static_cast<float>(Screen::width()),
            (ndcY * 0.5f + 0.5f) * static_cast<float>(Screen::height()), depthAlong};
}

Ray Camera::ScreenPointToRay(Vector2 p) const {
    float ndcX = p.x / static_cast<float>(Screen::width()) * 2.0f - 1.0f;
    float ndcY = p.y / static_cast<float>(Screen::height()) * 2.0f - 1.0f;
    Matrix4 inv = ViewProjection().Inverse();
    // The two points lie on the near and far planes, so the ray starts on the near plane, not at
    // the node.
    Vector3 nearPoint = inv.MultiplyPoint({ndcX, ndcY, -1});
    Vector3 farPoint = inv.MultiplyPoint({ndcX, ndcY, 1});
    return {nearPoint, (farPoint - nearPoint).normalized()};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    // z is the depth along the camera's forward axis, as WorldToScreenPoint gives it.
    Ray ray = ScreenPointToRay({screen.x, screen.y});
    Vector3 forward = node().forward();
    float originDepth = Vector3::Dot(ray.origin - node().position(), forward);
    // A slanted ray gains less depth than length: for depth 10 from an origin at 0.3 with a dot of
    // 0.8 it runs 12.125 units.
    float along = std::max(Vector3::Dot(ray.direction, forward), 1e-6f);
    return ray.GetPoint((screen.z - originDepth) / along);
}

}  // namespace hm
