// Conversions between screen points (pixels from the bottom left) and UI rectangles.
// `cam` is the camera of the rectangle's canvas (Canvas::eventCamera): none for an overlay
// canvas, whose world units are already screen pixels.
#pragma once

#include "platform/core/math.hpp"
#include "platform/core/ray.hpp"

namespace hm {

class Camera;
class RectTransform;

class RectTransformUtility {
public:
    // The ray under a screen point; without a camera, a ray straight into the screen.
    static Ray ScreenPointToRay(const Camera* cam, Vector2 screenPoint);
    // Where the ray under the screen point meets the rectangle's plane, in world space.
    // False when it misses the plane (edge on, or behind the camera).
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* cam,
                                                   Vector3& worldPoint);
    // The same point in the rectangle's local plane (the pivot at (0, 0)).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* cam,
                                                   Vector2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* cam);
    // The screen point of a world point; without a camera, its x and y.
    static Vector2 WorldToScreenPoint(const Camera* cam, Vector3 worldPoint);
    // How far along the screen point's ray the rectangle's plane lies (< 0: it misses).
    static float DistanceToRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* cam);
};

}  // namespace hm
