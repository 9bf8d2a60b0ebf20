// Canvas: the root of a tree of UI rectangles. A screen-space canvas covers the screen and
// places its own node so that its world units are screen pixels divided by its scale
// factor (overlay), or so that it fills a camera's view at a distance (camera). A world-space
// canvas is an ordinary node in the world; its rectangle lies in the node's local plane.
#pragma once

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/rect.hpp"

namespace hm {

enum class RenderMode : int {
    ScreenSpaceOverlay = 0,  // drawn over everything, in pixels
    ScreenSpaceCamera = 1,   // in front of `worldCamera`, at `planeDistance`
    WorldSpace = 2,
};

enum class ScaleMode : int {
    ConstantPixelSize = 0,    // scale factor `constantScaleFactor`
    ScaleWithScreenSize = 1,  // from `referenceResolution` and `screenMatchMode`
};

// How a canvas that scales with the screen meets a screen of another shape than its reference.
enum class ScreenMatchMode : int {
    MatchWidthOrHeight = 0,  // a blend of the width's and the height's ratio (`matchWidthOrHeight`)
    // The canvas grows in one direction so that the whole reference rectangle always fits in
    // it: a layout made for the reference holds on every shape, taller phones get more height,
    // tablets and desktops more width.
    Expand = 1,
    Shrink = 2,  // the canvas shrinks in one direction: the reference covers the screen
};

class Canvas : public Component {
    HM_COMPONENT(Canvas)
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100;
    // Higher orders are drawn over lower ones and take the pointer first.
    int sortingOrder = 0;
    // A canvas inside another one sorts its subtree by its own order (an open drop-down list).
    bool overrideSorting = false;
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float constantScaleFactor = 1;
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 matches the width to the reference, 1 the height, in between a blend of the two.
    float matchWidthOrHeight = 0;

    void Fields(FieldVisitor& f) override;
    void Awake() override;
    void OnEnable() override;

    // Screen pixels per canvas unit; 1 for world space. Nested canvases use their root's.
    float scaleFactor() const;
    // Screen pixels per canvas unit of a canvas that scales with a screen of this size.
    static float ScaleFactorFor(Vector2 screen, Vector2 reference, ScreenMatchMode mode, float matchWidthOrHeight);
    // The size of the canvas in canvas units (the screen's for screen space).
    Vector2 size() const;
    // The outermost enabled canvas at or above this one: its mode, order and scale rule.
    const Canvas& rootCanvas() const;
    bool isRootCanvas() const { return &rootCanvas() == this; }
    // The canvas whose sorting order this one's graphics take: the nearest at or above this
    // one that is a root or overrides sorting.
    const Canvas& sortingCanvas() const;
    // The mode in effect: a camera canvas without a camera is drawn as an overlay.
    RenderMode EffectiveRenderMode() const;
    bool IsScreenSpace() const { return EffectiveRenderMode() != RenderMode::WorldSpace; }
    // The camera that screen points are converted with: none for overlay canvases; for world
    // space `worldCamera`, else the main camera.
    Camera* eventCamera() const;
    // Places the node of a screen-space root canvas (after the screen or its camera changed).
    void UpdatePose();
};

}  // namespace hm
