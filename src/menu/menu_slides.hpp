// MenuSlides: the menu's moving parts and where they rest. When the menu starts it records
// each sliding node's local position (its rest); every slide then heads for rest + offset,
// so a slide started while another is still running — a quick tap on back halfway through a
// panel's entrance — ends exactly where it should, however often it is repeated. A new slide
// (or scale) of a node replaces the one still running on the same axis instead of fighting it.
#pragma once

#include <array>
#include <vector>

#include "platform/core/node.hpp"
#include "platform/tween/ease.hpp"
#include "platform/tween/tween.hpp"

namespace hm {

class MenuSlides {
public:
    enum class Axis : int { X = 0, Y = 1, Z = 2 };

    // Remembers where the node rests now (a second call keeps the first record); a node
    // never recorded rests where it stands at its first slide.
    void Record(Node* node);

    // Moves the node's local coordinate to its rest + offset.
    Tween Slide(Node* node, Axis axis, float offsetFromRest, float duration, Ease ease = kDefaultEase);
    // A uniform scale to an absolute size.
    Tween Scale(Node* node, float to, float duration);
    // The same at once, ending a scale still running.
    void SetScale(Node* node, float to);
    // Ends a scale still running where it is (another animation takes the node over).
    void StopScale(Node* node);

private:
    struct Slot {
        Ref<Node> node;
        Vector3 rest;
        std::array<Tween, 3> moves;
        Tween scale;
    };
    Slot* Find(const Node& node);
    Slot& SlotOf(Node& node);

    std::vector<Slot> slots_;
};

}  // namespace hm
