/*
 * Records the position and opacity of its laid-out children once, then computes every pose from
 * those records and a progress t, so repeated bursts don't drift. Update watches the trigger's x
 * scale, calls Play when it rises from 0, and advances age_, which is negative while idle. Place
 * writes the pose; t = 1 is the hidden rest state.
 */
#include "platform/ui/ui_burst.hpp"

#include <algorithm>

#include "platform/assets/type_registry.hpp"
#include "platform/core/time.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"

namespace hm {

HM_REGISTER_COMPONENT(UiBurst)

void UiBurst::Awake() {
    if (!trigger && node().parent()) trigger = node().parent();
    for (Node* child : node().children())
        if (const RectTransform* rect = child->GetComponent<RectTransform>()) {
            const ui::Graphic* g = child->GetComponent<ui::Graphic>();
            pieces_.push_back({child, rect->anchoredPosition(), g ? g->color.a : 1.0f});
        }
    // Must follow the recording: it sets to 0 the alphas that the pieces have to remember.
    Place(1);
}

void UiBurst::Play() {
    age_ = 0;
    Place(0);
}

// `t` from 0 (the burst starts) to 1 (it is over and every piece hidden).
void UiBurst::Place(float t) {
    const float ease = 1 - (1 - t) * (1 - t) * (1 - t);  // fast out, slow at the end
    for (const Piece& piece : pieces_) {
        Node* n = piece.node.Get();
        if (!n) continue;
        const bool centred = piece.end.x * piece.end.x + piece.end.y * piece.end.y < 1;
        // At t = 0.5 ease is 0.875: an outer piece has scale 0.3875 and 0.75 of its alpha.
        float scale = t >= 1 ? 0 : centred ? 0.5f + (flashScale - 0.5f) * ease : 1 - 0.7f * ease;
        n->SetLocalScale({scale, scale, scale});
        if (RectTransform* rect = n->GetComponent<RectTransform>())
            rect->SetAnchoredPosition(centred ? piece.end : Vector2{piece.end.x * ease, piece.end.y * ease});
        if (ui::Graphic* g = n->GetComponent<ui::Graphic>()) g->color.a = t >= 1 ? 0 : piece.alpha * (1 - t * t);
    }
}

void UiBurst::Update() {
    const Node* grows = trigger.Get();
    const float scale = grows ? grows->localScale().x : 0;
    // A missing trigger reads as scale 0, so it arms but never fires.
    if (scale <= 0) armed_ = true;
    else if (armed_) {
        armed_ = false;
        Play();
    }
    if (!playing()) return;
    age_ += Time::unscaledDeltaTime();
    const float t = lifetime > 0 ? std::min(age_ / lifetime, 1.0f) : 1.0f;
    Place(t);
    if (t >= 1) age_ = -1;
}

}  // namespace hm
