// RectTransform: the rectangle of a UI node, laid out against its parent's rectangle.
//
// The anchors are fractions of the parent rectangle (0, 0 its lower-left corner, 1, 1 its
// upper-right); equal anchors pin a point, different ones stretch with the parent. The pivot
// is the fraction of this rectangle that sits at the node's position. `anchoredPosition` is
// the pivot's offset from the anchor point and `sizeDelta` is the size beyond what the
// anchors give: size = parent size × (anchorMax − anchorMin) + sizeDelta.
//
// The node's local x and y are the placed pivot: moving the node (a tween of its local x)
// moves the anchored position with it, and a change of the parent's size (a new screen size)
// moves the node so that its anchored position stays. The node's rotation and scale apply
// as usual. The rectangle of a screen-space canvas's own node is the screen. At the top of
// a tree (a world-space canvas) the anchored position is read from where the node stands.
#pragma once

#include <array>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/ui/rect.hpp"

namespace hm {

class Canvas;
class Camera;

class RectTransform : public Component {
    HM_COMPONENT(RectTransform)
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    void Fields(FieldVisitor& f) override;
    void Awake() override;
    void OnEnable() override;

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 anchoredPosition() const;
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 pivot() const { return pivot_; }
    // Each setter keeps the anchored position (and so moves the node as the layout asks).
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetPivot(Vector2 v);
    // Makes the rectangle this wide or high whatever its anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in the node's local plane, the pivot at (0, 0), in canvas units.
    Rect rect() const;
    // The four corners in world space: lower left, upper left, upper right, lower right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // The rectangle in its root canvas's plane, in canvas units with the canvas's centre at
    // (0, 0) (the smallest one around the corners if something between is rotated).
    Rect RectInCanvas() const;
    // The smallest screen rectangle (pixels) around the corners, seen by the canvas's camera.
    Rect ScreenRect() const;

    // The nearest canvas at or above this node, or null.
    Canvas* canvas() const;
    // The rectangle of the parent node, or null at the top of a tree.
    RectTransform* parentRectTransform() const;

    // Brings the node in line with the layout: picks up moves of the node made since the
    // last time, and re-places it when the parent's rectangle changed. Cheap when nothing did.
    void Sync();
    // Sync for every rectangle below this one (after this one changed, or the screen did).
    void SyncChildren();

private:
    // The rectangle this one is laid out in, in the parent's local plane.
    Rect ParentRect() const;
    // Where a zero anchored position puts the pivot, in the parent's local plane.
    Vector2 AnchorReference() const;
    // A root screen-space canvas places its node itself.
    bool DrivenByCanvas() const;
    // Below another rectangle or a canvas; at the top of a tree the node's own position rules.
    bool HasParentRect() const;
    void Place();
    template <class Change>
    void Relayout(Change change);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100, 100};
    Vector2 pivot_{0.5f, 0.5f};
    // Run time: the anchor reference the node was last placed against.
    Vector2 placedReference_;
    bool placed_ = false;
};

}  // namespace hm
