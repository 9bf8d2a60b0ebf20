#include "level_tools/level_hud_clearance.hpp"

#include <cmath>

#include "hud/game_ui_controller.hpp"
#include "platform/core/matrix4.hpp"
#include "platform/core/node.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"

namespace hm {
namespace {

// A finger's width of room around a control, in canvas units of the 540-unit-wide reference.
constexpr float kMarginUnits = 8;

bool IsRootCanvasNode(const Node& node) {
    const Canvas* canvas = node.GetComponent<Canvas>();
    return canvas && canvas->isRootCanvas();
}

// The rectangle of a node in its canvas, from the canvas's lower-left corner, by anchors alone
// (the node has not been placed: the scene has not woken).
Rect LaidOut(const RectTransform& rt, Vector2 canvasSize) {
    const Node* parentNode = rt.node().parent();
    const RectTransform* parent = rt.parentRectTransform();
    const bool inCanvas = !parent || !parentNode || IsRootCanvasNode(*parentNode);
    const Rect parentRect = inCanvas ? Rect{0, 0, canvasSize.x, canvasSize.y} : LaidOut(*parent, canvasSize);
    const Vector2 span = rt.anchorMax() - rt.anchorMin();
    const Vector2 size{parentRect.width * span.x + rt.sizeDelta().x, parentRect.height * span.y + rt.sizeDelta().y};
    const Vector2 pivot = rt.pivot();
    const Vector2 reference =
        parentRect.PointAt({rt.anchorMin().x + span.x * pivot.x, rt.anchorMin().y + span.y * pivot.y});
    const Vector2 pivotAt = reference + rt.anchoredPosition();
    return {pivotAt.x - pivot.x * size.x, pivotAt.y - pivot.y * size.y, size.x, size.y};
}

bool ShownAtStart(const Node& node) {
    if (!node.activeInHierarchy()) return false;
    const Vector3 scale = node.lossyScale();
    return std::fabs(scale.x) > 1e-4f && std::fabs(scale.y) > 1e-4f;
}

Vector2 CanvasSizeOn(const Canvas& canvas, float aspect) {
    const Canvas& root = canvas.rootCanvas();
    // Any screen of the shape will do: the canvas's size in its own units depends on the shape.
    const Vector2 screen{540, 540 / aspect};
    if (root.uiScaleMode != ScaleMode::ScaleWithScreenSize) return screen * (1 / root.constantScaleFactor);
    const float scale =
        Canvas::ScaleFactorFor(screen, root.referenceResolution, root.screenMatchMode, root.matchWidthOrHeight);
    return screen * (1 / scale);
}

}  // namespace

std::vector<HudControl> HudControlsAtStart(const Scene& scene, float aspect) {
    std::vector<HudControl> controls;
    for (const GameUiController* hud : scene.FindObjectsOfType<GameUiController>()) {
        const Canvas* canvas = hud->node().GetComponentInParent<Canvas>();
        if (!canvas) continue;
        const Vector2 size = CanvasSizeOn(*canvas, aspect);
        const auto add = [&](const Node& node) {
            const RectTransform* rt = node.GetComponent<RectTransform>();
            if (!rt || !ShownAtStart(node)) return;
            const Rect r = LaidOut(*rt, size);
            controls.push_back({node.Path(), {r.x / size.x, r.y / size.y, r.width / size.x, r.height / size.y}});
        };
        for (const ui::Selectable* control : hud->node().GetComponentsInChildren<ui::Selectable>())
            add(control->node());
        // The counters and the groups of buttons pinned to a point of the screen; what stretches
        // across it (the joystick's area, the backdrops) is no control.
        for (const Node* child : hud->node().children())
            if (const RectTransform* rt = child->GetComponent<RectTransform>();
                rt && rt->anchorMin() == rt->anchorMax())
                add(*child);
    }
    return controls;
}

bool ScreenFractionOf(const Camera& camera, Vector3 eye, Vector3 world, float aspect, Vector2& out) {
    const Quaternion rotation = camera.node().rotation();
    const float depth = Vector3::Dot(world - eye, rotation * Vector3::forward());
    if (depth <= camera.nearClipPlane || depth >= camera.farClipPlane) return false;
    Matrix4 projection =
        Matrix4::Perspective(camera.FieldOfViewOn(aspect), aspect, camera.nearClipPlane, camera.farClipPlane);
    if (camera.orthographic) {
        const float h = camera.OrthographicSizeOn(aspect), w = h * aspect;
        projection = Matrix4::Orthographic(-w, w, -h, h, camera.nearClipPlane, camera.farClipPlane);
    }
    const Vector3 ndc = (projection * Matrix4::LookFrom(eye, rotation)).MultiplyPoint(world);
    out = {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f};
    return true;
}

const HudControl* ControlOver(const std::vector<HudControl>& controls, Vector2 point, float aspect) {
    const float marginX = kMarginUnits / 540.0f;
    const float marginY = marginX * aspect;
    for (const HudControl& c : controls)
        if (point.x >= c.rect.x - marginX && point.x <= c.rect.max().x + marginX && point.y >= c.rect.y - marginY &&
            point.y <= c.rect.max().y + marginY)
            return &c;
    return nullptr;
}

}  // namespace hm
