// Joystick: the on-screen stick all aiming is done with. A touch in its area and the drags
// that follow become a two-component input measured in base radii; the input gets a dead
// zone, an axis restriction, optional snapping and the level's clamp range, and the
// listeners hear of every press, drag and release through three no-argument callback
// lists. The input of the most recent drag is kept after the finger lifts: the player keeps
// aiming that way while the shot is fired.
//
// Release callbacks run before the input is cleared, so a listener deciding on Magnitude
// sees the final drag. The variants (floating, fixed, dynamic, variable) override the
// pointer handlers and HandleInput.
#pragma once

#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/core/delegate.hpp"
#include "platform/core/math.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/pointer_events.hpp"
#include "platform/ui/rect_transform.hpp"

namespace hm {

// Which axes the input keeps.
enum class AxisOptions : std::int32_t { Both = 0, Horizontal = 1, Vertical = 2 };
// The behaviour a variable joystick switches between.
enum class JoystickType : std::int32_t { Fixed = 0, Floating = 1, Dynamic = 2 };

class Joystick : public Component,
                 public ui::IPointerDownHandler,
                 public ui::IDragHandler,
                 public ui::IPointerUpHandler {
    HM_COMPONENT(Joystick)
public:
    using OnPointureDownDelegate = Delegate<>;

    float LastDragHorizontal = 0;  // input after the most recent drag; kept on release
    float LastDragVertical = 0;
    float handleRange = 1;  // how far the handle travels, in base radii
    float deadZone = 0;     // input length at or below which the input counts as zero
    AxisOptions axisOptions = AxisOptions::Both;
    bool snapX = false;  // Horizontal snaps to -1, 0 or 1
    bool snapY = false;  // Vertical snaps to -1, 0 or 1
    Ref<RectTransform> background;  // the base, a child of the touch area
    Ref<RectTransform> handle;      // the knob, a child of the base
    Ref<RectTransform> baseRect;    // the touch area: this node's rectangle, found at start
    Ref<Canvas> canvas;             // the nearest enclosing canvas, found at start
    Ref<Camera> cam;                // the canvas's camera for screen conversions, worked out on every drag
    Vector2 input;                  // the current input in base radii; (0, 0) while idle
    OnPointureDownDelegate onPointureDownDelegate;
    OnPointureDownDelegate onPointureDraggingDelegate;
    OnPointureDownDelegate onPointureUpDelegate;

    void Fields(FieldVisitor& f) override;
    void Start() override;

    // --- the input ---------------------------------------------------------------------
    float Horizontal() const { return snapX ? SnapFloat(input.x, AxisOptions::Horizontal) : input.x; }
    float Vertical() const { return snapY ? SnapFloat(input.y, AxisOptions::Vertical) : input.y; }
    Vector2 Direction() const { return {Horizontal(), Vertical()}; }
    float Magnitude() const { return Direction().magnitude(); }

    float HandleRange() const { return handleRange; }
    void SetHandleRange(float value);
    float DeadZone() const { return deadZone; }
    void SetDeadZone(float value);

    // --- the pointer, from the UI's event routing ------------------------------------------
    // Press: the press callbacks, then a drag at the same place.
    void OnPointerDown(const ui::PointerEventData& eventData) override;
    void OnDrag(const ui::PointerEventData& eventData) override;
    void OnPointerUp(const ui::PointerEventData& eventData) override;

    // The anchored position that puts the base's centre under the screen point; (0, 0) when
    // the point cannot be converted.
    Vector2 ScreenPointToAnchoredPosition(Vector2 screenPosition) const;

    // --- the drag steps after the finger's offset is known --------------------------------
    // Takes the finger's offset from the base centre in base radii through the axis option,
    // HandleInput and the level's clamp, records it as the last drag and raises the drag
    // callbacks.
    void ApplyDragInput(Vector2 rawInput, Vector2 radius = {1, 1}, const Camera* cam = nullptr);
    // The release: callbacks first, then the input and the handle go back to (0, 0).
    void ApplyRelease();

protected:
    // Shows or hides the base (the variants that float it).
    void SetBackgroundVisible(bool visible);
    // Centres the base under the screen point and shows it (a press on a floating base).
    void ShowBackgroundAt(Vector2 screenPosition);
    // The base version keeps the input inside the unit circle and zeroes it inside the dead
    // zone. `radius` is half the base's size in canvas units, `cam` the canvas's camera.
    virtual void HandleInput(float magnitude, Vector2 normalised, Vector2 radius, const Camera* cam);
    // 0 stays 0; with one axis kept a value snaps to its sign; with both, by the input's angle.
    float SnapFloat(float value, AxisOptions snapAxis) const;

private:
    void FormatInput();
    void ClampToLevel();
};

}  // namespace hm
