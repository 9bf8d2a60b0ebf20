#include "platform/ui/rect_transform_utility.hpp"

#include <cmath>

#include "platform/core/node.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/rect_transform.hpp"

namespace hm {

namespace {
// Without a camera the ray starts this far in front of the screen plane, so that overlay
// rectangles moved towards the viewer are still met.
constexpr float kOverlayRayStart = -10000.0f;

// Distance along `ray` to the rectangle's plane, or a negative number when it misses.
float IntersectPlane(const Ray& ray, const RectTransform& rect) {
    const Node& n = rect.node();
    Vector3 normal = n.rotation() * Vector3::back();
    float along = Vector3::Dot(ray.direction, normal);
    if (std::fabs(along) < 1e-6f) return -1;
    float t = Vector3::Dot(n.position() - ray.origin, normal) / along;
    return std::isfinite(t) ? t : -1;
}
}  // namespace

Ray RectTransformUtility::ScreenPointToRay(const Camera* cam, Vector2 screenPoint) {
    if (cam) return cam->ScreenPointToRay(screenPoint);
    return {{screenPoint.x, screenPoint.y, kOverlayRayStart}, Vector3::forward()};
}

float RectTransformUtility::DistanceToRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* cam) {
    return IntersectPlane(ScreenPointToRay(cam, screenPoint), rect);
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* cam, Vector3& worldPoint) {
    Ray ray = ScreenPointToRay(cam, screenPoint);
    float t = IntersectPlane(ray, rect);
    if (t < 0) return false;
    worldPoint = ray.GetPoint(t);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* cam, Vector2& localPoint) {
    // A rectangle scaled to nothing (a closed panel at scale 0) has no local points.
    const Vector3 scale = rect.node().lossyScale();
    if (std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f) return false;
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, cam, world)) return false;
    Vector3 local = rect.node().InverseTransformPoint(world);
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) return false;
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const Camera* cam) {
    Vector2 local;
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, cam, local) && rect.rect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, Vector3 worldPoint) {
    if (!cam) return {worldPoint.x, worldPoint.y};
    Vector3 p = cam->WorldToScreenPoint(worldPoint);
    return {p.x, p.y};
}

}  // namespace hm
