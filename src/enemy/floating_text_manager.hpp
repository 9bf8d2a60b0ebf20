// FloatingTextManager: pops short texts ("+50", "!", "Help!") above a character. Each pop
// clones a world-space panel template at the scene root two units above the owner, writes
// the text, grows the panel, lifts it three units and fades the text out over TransitionTime,
// and removes the panel a second after that. The panel faces the screen and is not attached
// to the owner, so it stays where it was placed when the owner moves or dies.
//
// The three managers (over an enemy, the player, a bystander) share this behaviour and differ
// only in their owner's extra fields.
#pragma once

#include <string>

#include "platform/assets/asset.hpp"
#include "platform/core/node.hpp"

namespace hm {

class FloatingTextManager : public Asset {
public:
    Ref<Node> NegativeCanvas;    // template of a world-space panel with one text, for bad news
    Ref<Node> PositiveCanvas;    // the same for good news
    float TransitionTime = 0.3f;  // seconds of the pop animation

    // How far above the owner a text appears, and how far it rises.
    static constexpr float kHeightAboveOwner = 2;
    static constexpr float kRise = 3;
    static constexpr float kGrownScale = 1.5f;
    // The panel stays this long after its animation has ended.
    static constexpr float kLinger = 1;

    void Fields(FieldVisitor& f) override {
        f("NegativeCanvas", NegativeCanvas);
        f("PositiveCanvas", PositiveCanvas);
        f("TransitionTime", TransitionTime);
    }

    // The node the texts float over.
    virtual Node* Owner() const = 0;

    // Pops `text` using the good-news template. Returns the panel (null without owner or
    // template), so callers may look at it.
    Node* DisplayPositive(const std::string& text) { return Pop(PositiveCanvas.Get(), text); }
    // The same with the bad-news template.
    Node* DisplayNegative(const std::string& text) { return Pop(NegativeCanvas.Get(), text); }

private:
    Node* Pop(const Node* panelTemplate, const std::string& text) const;
};

}  // namespace hm
