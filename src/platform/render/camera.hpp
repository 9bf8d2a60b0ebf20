// Camera: a perspective (or orthographic) view of the scene from its node, looking along
// the node's forward axis. Converts between world points, screen pixels and rays; the
// screen's origin is its bottom-left corner.
#pragma once

#include "platform/core/component.hpp"
#include "platform/core/matrix4.hpp"
#include "platform/core/ray.hpp"

namespace hm {

class Camera : public Component {
    HM_COMPONENT(Camera)
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view's height in world units
    Color backgroundColor{0.53f, 0.74f, 0.92f, 1};
    int depth = 0;  // cameras draw in rising depth order
    // The narrowest screen (width over height) whose whole width the view keeps: on a narrower
    // one the view grows upwards and downwards instead of losing its sides, so a set framed
    // for a 9:16 phone (0.5625) shows all of itself on a 9:20 one. 0: the field of view holds.
    float narrowestAspect = 0;

    void Fields(FieldVisitor& f) override {
        f("fieldOfView", fieldOfView);
        f("nearClipPlane", nearClipPlane);
        f("farClipPlane", farClipPlane);
        f("orthographic", orthographic);
        f("orthographicSize", orthographicSize);
        f("backgroundColor", backgroundColor);
        f("depth", depth);
        f("narrowestAspect", narrowestAspect);
    }

    // The first enabled camera tagged "MainCamera" in the active scene, or null. Kept between
    // calls (it is asked for many times a frame) until a camera is switched on or off, a tag
    // changes or another scene becomes active.
    static Camera* main();

    void OnEnable() override;
    void OnDisable() override;

    float aspect() const;
    // The vertical field of view in degrees on the current screen (fieldOfView, widened on a
    // screen narrower than narrowestAspect), and the orthographic half height likewise; and
    // both on a screen of another shape (width over height).
    float viewFieldOfView() const { return FieldOfViewOn(aspect()); }
    float viewOrthographicSize() const { return OrthographicSizeOn(aspect()); }
    float FieldOfViewOn(float screenAspect) const;
    float OrthographicSizeOn(float screenAspect) const;
    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix() const;
    Matrix4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

    // Screen pixels (x, y from bottom left) and z = distance in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // The point at z units in front of the camera under the screen point.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Ray ScreenPointToRay(Vector2 screenPoint) const;
};

}  // namespace hm
