// What a pointer event tells a UI component, and the interfaces a component implements to
// receive one. The event system calls them on the node the pointer pressed, or the nearest
// ancestor that handles the event:
//     class Joystick : public Component, public ui::IPointerDownHandler, public ui::IDragHandler, ...
#pragma once

#include "platform/core/math.hpp"
#include "platform/core/object.hpp"

namespace hm {
class Camera;
class Node;
}  // namespace hm

namespace hm::ui {

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;       // screen pixels, from the bottom left
    Vector2 pressPosition;  // where this press began
    Vector2 delta;          // since the previous event of this pointer
    // The camera of the pressed graphic's canvas: null for an overlay canvas.
    Camera* pressEventCamera = nullptr;
    // The node that received the press, and the raycast target under the pointer now (null
    // outside every target; set for the press and the release only).
    Node* pointerPress = nullptr;
    Node* pointerCurrentRaycast = nullptr;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

// Every move of a pressed pointer, wherever it is, goes to the node the press found.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};

// The release of a press, wherever it happens, goes to the node that took the press.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

// A press and a release on the same node.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

}  // namespace hm::ui
