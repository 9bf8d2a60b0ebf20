/*
 * Lays out a node's rectangle against its parent's and keeps the node's local position and the
 * stored anchored position in agreement. Sizes are derived on demand, walking up through
 * ParentRect to a canvas or the top of the tree. Place writes the position and remembers the
 * reference it used; from then on the node is the authority, so Sync and the setters read its
 * moves back before they place it again. Changes then travel down through SyncChildren.
 */
#include "platform/ui/rect_transform.hpp"

#include <algorithm>
#include <limits>

#include "platform/assets/type_registry.hpp"
#include "platform/core/node.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform_utility.hpp"

namespace hm {

HM_REGISTER_COMPONENT(RectTransform)

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

void RectTransform::Fields(FieldVisitor& f) {
    // The live anchored position follows the node; a clone or a dump must see that one.
    if (placed_) anchoredPosition_ = anchoredPosition();
    f("anchorMin", anchorMin_);
    f("anchorMax", anchorMax_);
    f("anchoredPosition", anchoredPosition_);
    f("sizeDelta", sizeDelta_);
    f("pivot", pivot_);
}

void RectTransform::Awake() { Sync(); }

void RectTransform::OnEnable() { Sync(); }

// --- layout -------------------------------------------------------------------------------

bool RectTransform::DrivenByCanvas() const {
    const Canvas* c = GetComponent<Canvas>();
    return c && c->isRootCanvas() && c->IsScreenSpace();
}

Canvas* RectTransform::canvas() const { return node().GetComponentInParent<Canvas>(); }

RectTransform* RectTransform::parentRectTransform() const {
    Node* parent = node().parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

bool RectTransform::HasParentRect() const {
    Node* parent = node().parent();
    return parent && (parent->GetComponent<RectTransform>() || parent->GetComponent<Canvas>());
}

Rect RectTransform::ParentRect() const {
    if (RectTransform* parent = parentRectTransform()) return parent->rect();
    Node* parent = node().parent();
    if (const Canvas* c = parent ? parent->GetComponent<Canvas>() : nullptr) {
        Vector2 size = c->size();
        return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    }
    // With an empty parent the anchors add nothing: the size is sizeDelta alone and the anchor
    // reference is (0, 0).
    return {};
}

Rect RectTransform::rect() const {
    if (DrivenByCanvas()) {
        Vector2 size = GetComponent<Canvas>()->size();
        return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    }
    // In a parent 800 wide, anchors 0 and 1 with a sizeDelta of -40 give a width of 760; a pivot
    // of 0.5 then puts the left edge at -380.
    Vector2 size = Mul(ParentRect().size(), anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
    Rect parent = ParentRect();
    // Between separate anchors the pivot picks the point: anchors 0.2 and 0.6 with pivot 0.5 give
    // 0.4 of the parent, which is x = -80 in a centred parent 800 wide.
    return parent.PointAt(anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_));
}

void RectTransform::Place() {
    Vector2 reference = AnchorReference();
    Vector3 p = node().localPosition();
    // Layout owns only x and y; the node's depth is carried over.
    Vector3 placed{reference.x + anchoredPosition_.x, reference.y + anchoredPosition_.y, p.z};
    if (placed != p) node().SetLocalPosition(placed);
    placedReference_ = reference;
    placed_ = true;
}

void RectTransform::Sync() {
    if (DrivenByCanvas()) return;
    // With no rectangle or canvas to lay out against, the node stays where it stands, and only the
    // reference is recorded so that the anchored position can be read from it.
    if (!placed_ && !HasParentRect()) {
        placedReference_ = AnchorReference();
        placed_ = true;
    }
    if (!placed_) return Place();
    // Must come before Place, which would otherwise overwrite a move made since the last
    // placement. A node moved to x = 30 against reference 0 goes to 80 when the reference becomes
    // 50.
    anchoredPosition_ = anchoredPosition();
    if (AnchorReference() != placedReference_) Place();
}

Vector2 RectTransform::anchoredPosition() const {
    // Until the first placement the node's position does not yet reflect the layout, so the stored
    // value stands.
    if (!placed_ || DrivenByCanvas()) return anchoredPosition_;
    Vector3 p = node().localPosition();
    return Vector2{p.x, p.y} - placedReference_;
}

void RectTransform::SyncChildren() {
    // A child without a rectangle ends the walk on its branch, since nothing beneath it is
    // measured against this rectangle.
    for (Node* child : node().children())
        if (auto* rt = child->GetComponent<RectTransform>()) {
            rt->Sync();
            rt->SyncChildren();
        }
}

template <class Change>
void RectTransform::Relayout(Change change) {
    // Read back before the change, while the old reference still fits the node.
    // SetAnchoredPosition then replaces this value; the other setters keep it.
    anchoredPosition_ = anchoredPosition();
    change();
    if (!DrivenByCanvas()) Place();
    SyncChildren();
}

void RectTransform::SetAnchorMin(Vector2 v) {
    Relayout([&] { anchorMin_ = v; });
}
void RectTransform::SetAnchorMax(Vector2 v) {
    Relayout([&] { anchorMax_ = v; });
}
void RectTransform::SetSizeDelta(Vector2 v) {
    Relayout([&] { sizeDelta_ = v; });
}
void RectTransform::SetPivot(Vector2 v) {
    Relayout([&] { pivot_ = v; });
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    Relayout([&] { anchoredPosition_ = v; });
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Vector2 parentSize = ParentRect().size();
    Vector2 delta = sizeDelta_;
    // The size formula solved for sizeDelta: a width of 300 in a parent 800 wide with anchors 0
    // and 0.5 needs -100. The other axis keeps its delta.
    if (axis == Axis::Horizontal) delta.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
    else delta.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(delta);
}

// --- where it is ----------------------------------------------------------------------------

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Rect r = rect();
    const Node& n = node();
    return {n.TransformPoint({r.x, r.y, 0}), n.TransformPoint({r.x, r.y + r.height, 0}),
            n.TransformPoint({r.x + r.width, r.y + r.height, 0}), n.TransformPoint({r.x + r.width, r.y, 0})};
}

Rect RectTransform::RectInCanvas() const {
    const Canvas* c = canvas();
    // The root canvas, not the nearest, so rectangles under nested canvases share one plane.
    // Without a canvas the parent's plane is used.
    const Node* plane = c ? &c->rootCanvas().node() : node().parent();
    if (!plane) return rect();
    // The bounds start inside out so that the first corner sets both. lowest() is needed because
    // min() for a float is a tiny positive number.
    Vector2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 hi{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (const Vector3& corner : GetWorldCorners()) {
        Vector3 p = plane->InverseTransformPoint(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::MinMax(lo, hi);
}

Rect RectTransform::ScreenRect() const {
    const Canvas* c = canvas();
    // With a null camera, world x and y are taken as screen pixels directly.
    const Camera* cam = c ? c->eventCamera() : nullptr;
    Vector2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 hi{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (const Vector3& corner : GetWorldCorners()) {
        Vector2 p = RectTransformUtility::WorldToScreenPoint(cam, corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::MinMax(lo, hi);
}

}  // namespace hm
