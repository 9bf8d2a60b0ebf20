#include "input/joystick.hpp"

#include <algorithm>
#include <cmath>

#include "level/game_manager.hpp"
#include "platform/assets/type_registry.hpp"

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
    f("input", input);
}

void Joystick::Start() {
    // Written again through the setters, so negative designer values become positive.
    SetHandleRange(handleRange);
    SetDeadZone(deadZone);
}

void Joystick::SetHandleRange(float value) { handleRange = std::fabs(value); }

void Joystick::SetDeadZone(float value) { deadZone = std::fabs(value); }

void Joystick::ApplyDragInput(Vector2 rawInput, Vector2 radius, const Camera* cam) {
    input = rawInput;
    FormatInput();
    HandleInput(input.magnitude(), input.normalized(), radius, cam);
    ClampToLevel();
    LastDragHorizontal = input.x;
    LastDragVertical = input.y;
    onPointureDraggingDelegate.Invoke();
}

void Joystick::ApplyRelease() {
    onPointureUpDelegate.Invoke();
    input = {0, 0};
}

void Joystick::FormatInput() {
    if (axisOptions == AxisOptions::Horizontal) input = {input.x, 0};
    else if (axisOptions == AxisOptions::Vertical) input = {0, input.y};
}

void Joystick::HandleInput(float magnitude, Vector2 normalised, Vector2 /*radius*/, const Camera* /*cam*/) {
    if (magnitude > deadZone) {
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

    const float angle = Vector3::Angle(Vector3{input.x, input.y, 0}, Vector3{0, 1, 0});
    if (snapAxis == AxisOptions::Horizontal) return (angle < 22.5f || angle > 157.5f) ? 0.0f : sign;
    if (snapAxis == AxisOptions::Vertical) return (angle > 67.5f && angle < 112.5f) ? 0.0f : sign;
    return value;
}

}  // namespace hm
