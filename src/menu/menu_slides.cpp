/*
 * Keeps one slot per node, found by a linear search, holding its rest position and its latest
 * tweens. The public calls ignore a null node, and those that start an animation kill the previous
 * one in the slot first.
 */
#include "menu/menu_slides.hpp"

#include "platform/tween/tweens.hpp"

namespace hm {

MenuSlides::Slot* MenuSlides::Find(const Node& node) {
    for (Slot& slot : slots_)
        if (slot.node.Get() == &node) return &slot;
    return nullptr;
}

MenuSlides::Slot& MenuSlides::SlotOf(Node& node) {
    if (Slot* slot = Find(node)) return *slot;
    // The rest is taken only here, so Record must run before anything moves the node. Adding a
    // slot can move the others in memory, so a returned reference must not be kept across another
    // SlotOf call.
    slots_.push_back(Slot{Ref<Node>(&node), node.localPosition(), {}, {}});
    return slots_.back();
}

void MenuSlides::Record(Node* node) {
    if (node) SlotOf(*node);
}

Tween MenuSlides::Slide(Node* node, Axis axis, float offsetFromRest, float duration, Ease ease) {
    if (!node) return {};
    Slot& slot = SlotOf(*node);
    const int a = static_cast<int>(axis);
    slot.moves[a].Kill();
    // With rest 100 and offset -300 the target is -200, wherever the node is now.
    const float to = slot.rest[a] + offsetFromRest;
    Tween move;
    switch (axis) {
        case Axis::X: move = Tweens::LocalMoveX(*node, to, duration); break;
        case Axis::Y: move = Tweens::LocalMoveY(*node, to, duration); break;
        case Axis::Z: move = Tweens::LocalMoveZ(*node, to, duration); break;
    }
    move.SetEase(ease);
    slot.moves[a] = move;
    return move;
}

Tween MenuSlides::Scale(Node* node, float to, float duration) {
    if (!node) return {};
    Slot& slot = SlotOf(*node);
    slot.scale.Kill();
    slot.scale = Tweens::Scale(*node, to, duration);
    return slot.scale;
}

void MenuSlides::SetScale(Node* node, float to) {
    if (!node) return;
    // Killed first, or the running tween would overwrite the new size.
    SlotOf(*node).scale.Kill();
    node->SetLocalScale({to, to, to});
}

void MenuSlides::StopScale(Node* node) {
    if (node) SlotOf(*node).scale.Kill();
}

}  // namespace hm
