/*
 * Works out a canvas's mode, scale, size, camera and pose from the screen and from the canvases
 * above it. Nearly every answer starts at the root canvas, so a nested canvas shares its root's
 * mode and scale while its own copies of those settings go unread. UpdatePose turns these answers
 * into the node's position, rotation and scale. Nothing is cached: each call climbs the parents
 * again, so changed settings count at the next call.
 */
#include "platform/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "platform/assets/type_registry.hpp"
#include "platform/core/node.hpp"
#include "platform/core/screen.hpp"
#include "platform/ui/rect_transform.hpp"

namespace hm {

HM_REGISTER_COMPONENT(Canvas)

void Canvas::Fields(FieldVisitor& f) {
    f("renderMode", renderMode);
    f("worldCamera", worldCamera);
    f("planeDistance", planeDistance);
    f("sortingOrder", sortingOrder);
    f("overrideSorting", overrideSorting);
    f("uiScaleMode", uiScaleMode);
    f("constantScaleFactor", constantScaleFactor);
    f("referenceResolution", referenceResolution);
    f("screenMatchMode", screenMatchMode);
    f("matchWidthOrHeight", matchWidthOrHeight);
}

void Canvas::Awake() { UpdatePose(); }

// RefreshLayout in the event system skips disabled canvases, so the pose may be stale by the time
// one is enabled again.
void Canvas::OnEnable() { UpdatePose(); }

// Climbs to the top without stopping, and each enabled canvas on the way replaces the last, which
// leaves the outermost. With none above, the result is this canvas, even if it is itself disabled.
const Canvas& Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (const Node* n = node().parent(); n; n = n->parent())
        if (const Canvas* c = n->GetComponent<Canvas>(); c && c->enabled()) root = c;
    return *root;
}

const Canvas& Canvas::sortingCanvas() const {
    const Canvas& root = rootCanvas();
    for (const Node* n = &node(); n; n = n->parent())
        if (const Canvas* c = n->GetComponent<Canvas>(); c && c->enabled() && (c == &root || c->overrideSorting))
            return *c;
    // Reached when no canvas on the way up qualifies, as with a disabled canvas that has no
    // enabled one above it.
    return root;
}

RenderMode Canvas::EffectiveRenderMode() const {
    const Canvas& root = rootCanvas();
    if (root.renderMode == RenderMode::ScreenSpaceCamera && !root.worldCamera) return RenderMode::ScreenSpaceOverlay;
    return root.renderMode;
}

float Canvas::ScaleFactorFor(Vector2 screen, Vector2 reference, ScreenMatchMode mode, float matchWidthOrHeight) {
    // Written as a negated test so that a NaN reference is turned away along with zero and
    // negative ones.
    if (!(reference.x > 0 && reference.y > 0)) return 1;
    const float widthRatio = screen.x / reference.x;
    const float heightRatio = screen.y / reference.y;
    float factor = 1;
    switch (mode) {
        case ScreenMatchMode::Expand: factor = std::min(widthRatio, heightRatio); break;
        case ScreenMatchMode::Shrink: factor = std::max(widthRatio, heightRatio); break;
        case ScreenMatchMode::MatchWidthOrHeight: {
            // A blend in log space, so that matching half way treats growth and shrinkage alike.
            const float logWidth = std::log2(widthRatio);
            const float logHeight = std::log2(heightRatio);
            // With ratios 2 and 0.5 and a match of 0.5, the logs 1 and -1 blend to 0 and give
            // factor 1; a plain average would give 1.25.
            factor = std::exp2(logWidth + (logHeight - logWidth) * Mathf::Clamp01(matchWidthOrHeight));
            break;
        }
    }
    // A screen side of zero makes the factor 0, infinite or NaN here; callers divide by the
    // result, so it becomes 1.
    return std::isfinite(factor) && factor > 1e-6f ? factor : 1.0f;
}

float Canvas::scaleFactor() const {
    const Canvas& root = rootCanvas();
    if (root.renderMode == RenderMode::WorldSpace) return 1;
    const bool validReference = root.referenceResolution.x > 0 && root.referenceResolution.y > 0;
    if (root.uiScaleMode != ScaleMode::ScaleWithScreenSize || !validReference) {
        const float factor = root.constantScaleFactor;
        return std::isfinite(factor) && factor > 1e-6f ? factor : 1.0f;
    }
    return ScaleFactorFor({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())},
                          root.referenceResolution, root.screenMatchMode, root.matchWidthOrHeight);
}

// A 1600 by 900 screen at scale factor 2 gives 800 by 450 units. Nested and world-space canvases
// take their own rectangle, or zero without one.
Vector2 Canvas::size() const {
    if (IsScreenSpace() && isRootCanvas()) {
        float s = scaleFactor();
        return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
    }
    if (auto* rt = GetComponent<RectTransform>()) return rt->rect().size();
    return {};
}

Camera* Canvas::eventCamera() const {
    const Canvas& root = rootCanvas();
    switch (EffectiveRenderMode()) {
        case RenderMode::ScreenSpaceOverlay: return nullptr;
        case RenderMode::ScreenSpaceCamera: return root.worldCamera.Get();
        case RenderMode::WorldSpace: return root.worldCamera ? root.worldCamera.Get() : Camera::main();
    }
    return nullptr;
}

void Canvas::UpdatePose() {
    if (!isRootCanvas()) return;
    RenderMode mode = EffectiveRenderMode();
    if (mode == RenderMode::WorldSpace) return;
    float s = scaleFactor();
    Vector3 position{static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f, 0};
    Quaternion rotation;
    float worldScale = s;
    if (mode == RenderMode::ScreenSpaceCamera) {
        // Dereferenced without a check: this canvas is the root, and EffectiveRenderMode reports
        // the camera mode only when the root has a camera.
        const Camera& cam = *worldCamera;
        const Node& eye = cam.node();
        // Keeps the canvas beyond the near plane, where the camera would otherwise clip it.
        float distance = planeDistance > cam.nearClipPlane ? planeDistance : cam.nearClipPlane + 0.01f;
        float viewHeight = cam.orthographic ? 2 * cam.viewOrthographicSize()
                                            : 2 * distance * std::tan(cam.viewFieldOfView() * 0.5f * kDeg2Rad);
        position = eye.position() + eye.forward() * distance;
        rotation = eye.rotation();
        // World units per pixel at that distance, times pixels per canvas unit. A view 10 units
        // high on a 1000 pixel screen with factor 2 gives 0.02.
        worldScale = viewHeight / static_cast<float>(Screen::height()) * s;
    }
    Node& n = node();
    if (n.position() != position) n.SetPosition(position);
    if (n.rotation() != rotation) n.SetRotation(rotation);
    Vector3 parentScale = n.parent() ? n.parent()->lossyScale() : Vector3::one();
    auto divide = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
    // The parent's scale multiplies the local one, so it is divided out first: a world scale of 2
    // under a parent of 4 needs 0.5. An axis with a parent scale near zero stays undivided.
    Vector3 local{divide(worldScale, parentScale.x), divide(worldScale, parentScale.y), divide(worldScale, parentScale.z)};
    if (n.localScale() != local) n.SetLocalScale(local);
}

}  // namespace hm
