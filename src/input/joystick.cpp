/*
 * Turns pointer events into a two-axis input and moves the knob to match. A press goes through the
 * drag path, which measures the finger from the base's centre and hands the offset to
 * ApplyDragInput. There the axis filter, the dead zone and the level's limits act in that order on
 * the shared `input` member, and the listeners are called last. Start looks up the rectangle and
 * the canvas that the screen conversions rely on.
 */
#include "input/joystick.hpp"

#include <algorithm>
#include <cmath>

#include "level/game_manager.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/core/log.hpp"
#include "platform/core/node.hpp"
#include "platform/ui/rect_transform_utility.hpp"

namespace hm {

HM_REGISTER_COMPONENT(Joystick)

void Joystick::Fields(FieldVisitor& f) {
    f("LastDragHorizontal", LastDragHorizontal);
    f("LastDragVertical", LastDragVertical);
    f("handleRange", handleRange);
    f("deadZone", deadZone);
    f("axisOptions", axisOptions);
    f("snapX", snapX);
    f("snapY", snapY);
    f("background", background);
    f("handle", handle);
    f("baseRect", baseRect);
    f("canvas", canvas);
    f("cam", cam);
    f("input", input);
}

void Joystick::Start() {
    // Written again through the setters, so negative designer values become positive.
    SetHandleRange(handleRange);
    SetDeadZone(deadZone);

    baseRect = GetComponent<RectTransform>();
    canvas = node().GetComponentInParent<Canvas>();
    if (!canvas) Log::Error("The Joystick is not placed inside a canvas");

    // With anchors and pivots in the middle, the knob's anchored position is its offset from the
    // base's centre, so (0, 0) is its rest position.
    const Vector2 centre{0.5f, 0.5f};
    if (RectTransform* base = background.Get()) base->SetPivot(centre);
    if (RectTransform* knob = handle.Get()) {
        knob->SetAnchorMin(centre);
        knob->SetAnchorMax(centre);
        knob->SetPivot(centre);
        knob->SetAnchoredPosition({0, 0});
    }
}

void Joystick::OnPointerDown(const ui::PointerEventData& eventData) {
    onPointureDownDelegate.Invoke();
    OnDrag(eventData);
}

void Joystick::OnDrag(const ui::PointerEventData& eventData) {
    // Only a ScreenSpaceCamera canvas supplies a camera; for the other render modes the
    // conversions below get null.
    cam = nullptr;
    const Canvas* area = canvas.Get();
    if (area && area->renderMode == RenderMode::ScreenSpaceCamera) cam = area->worldCamera.Get();

    const RectTransform* base = background.Get();
    if (!base) return;
    // The node's position stands for the base's centre because Start moved the pivot there.
    const Vector2 centre = RectTransformUtility::WorldToScreenPoint(cam.Get(), base->node().position());
    const Vector2 size = base->rect().size();
    const Vector2 radius = size * 0.5f;
    const float scale = area ? area->scaleFactor() : 1.0f;
    // A base of no size cannot measure the finger: it reads as no input.
    Vector2 raw;
    if (radius.x > 0 && radius.y > 0 && scale > 0) {
        const Vector2 offset = eventData.position - centre;
        // The canvas scale turns the radius into screen pixels: a base 200 units wide at scale 2
        // has a radius of 200 pixels, so a finger 100 pixels right of the centre gives x = 0.5.
        raw = {offset.x / (radius.x * scale), offset.y / (radius.y * scale)};
    }
    ApplyDragInput(raw, radius, cam.Get());
}

void Joystick::OnPointerUp(const ui::PointerEventData& /*eventData*/) { ApplyRelease(); }

Vector2 Joystick::ScreenPointToAnchoredPosition(Vector2 screenPosition) const {
    const RectTransform* area = baseRect.Get();
    Vector2 local;
    if (!area || !RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, screenPosition, cam.Get(), local))
        return {0, 0};
    const Vector2 size = area->rect().size();
    const Vector2 anchor = background ? background->anchorMax() : Vector2{0, 0};
    const Vector2 pivot = area->pivot();
    // The local point is relative to the area's pivot, while an anchored position is relative to
    // the base's anchor, so the origin is shifted from one to the other. With a width of 400, a
    // pivot of 0.5 and an anchor of 0, a local x of -50 becomes 150.
    return {local.x - anchor.x * size.x + pivot.x * size.x, local.y - anchor.y * size.y + pivot.y * size.y};
}

void Joystick::SetBackgroundVisible(bool visible) {
    if (RectTransform* base = background.Get()) base->node().SetActive(visible);
}

void Joystick::ShowBackgroundAt(Vector2 screenPosition) {
    if (RectTransform* base = background.Get()) base->SetAnchoredPosition(ScreenPointToAnchoredPosition(screenPosition));
    SetBackgroundVisible(true);
}

void Joystick::SetHandleRange(float value) { handleRange = std::fabs(value); }

void Joystick::SetDeadZone(float value) { deadZone = std::fabs(value); }

void Joystick::ApplyDragInput(Vector2 rawInput, Vector2 radius, const Camera* cam) {
    input = rawInput;
    FormatInput();
    // Length and direction are taken after the axis filter, so a dropped component counts neither
    // towards the dead zone nor towards the unit limit.
    HandleInput(input.magnitude(), input.normalized(), radius, cam);
    // Comes after HandleInput, so the level's range has the last word on the values the knob and
    // the listeners get.
    ClampToLevel();
    if (RectTransform* knob = handle.Get())
        knob->SetAnchoredPosition({input.x * radius.x * handleRange, input.y * radius.y * handleRange});
    LastDragHorizontal = input.x;
    LastDragVertical = input.y;
    // Raised last, so a listener reads the input and the last-drag values of this very drag.
    onPointureDraggingDelegate.Invoke();
}

void Joystick::ApplyRelease() {
    onPointureUpDelegate.Invoke();
    input = {0, 0};
    if (RectTransform* knob = handle.Get()) knob->SetAnchoredPosition({0, 0});
}

void Joystick::FormatInput() {
    if (axisOptions == AxisOptions::Horizontal) input = {input.x, 0};
    else if (axisOptions == AxisOptions::Vertical) input = {0, input.y};
}

void Joystick::HandleInput(float magnitude, Vector2 normalised, Vector2 /*radius*/, const Camera* /*cam*/) {
    if (magnitude > deadZone) {
        // Lengths between the dead zone and 1 pass through unscaled: with a dead zone of 0.2, an
        // input of 0.3 stays 0.3.
        if (magnitude > 1) input = normalised;
    } else {
        input = {0, 0};
    }
}

void Joystick::ClampToLevel() {
    const GameManager* manager = GameManager::Instance.Get();
    if (!manager) return;
    const GameManager::JoystickLimits& limits = manager->joystickLimits;
    // std::clamp needs lo <= hi; a reversed range from the level data pins to its max.
    input.x = std::min(std::max(input.x, limits.minX), limits.maxX);
    input.y = std::min(std::max(input.y, limits.minY), limits.maxY);
}

float Joystick::SnapFloat(float value, AxisOptions snapAxis) const {
    if (value == 0) return value;
    const float sign = value > 0 ? 1.0f : -1.0f;
    if (axisOptions != AxisOptions::Both) return sign;

    // The angle runs from 0 (straight up) to 180 (straight down) and is the same for left and
    // right, so the sign has to come from the value. An input of (0.5, 0.5) lies at 45 degrees and
    // snaps to 1 on both axes; (0.1, 0.9) lies at about 6 degrees and snaps to 0 and 1.
    const float angle = Vector3::Angle(Vector3{input.x, input.y, 0}, Vector3{0, 1, 0});
    if (snapAxis == AxisOptions::Horizontal) return (angle < 22.5f || angle > 157.5f) ? 0.0f : sign;
    if (snapAxis == AxisOptions::Vertical) return (angle > 67.5f && angle < 112.5f) ? 0.0f : sign;
    return value;
}

}  // namespace hm
