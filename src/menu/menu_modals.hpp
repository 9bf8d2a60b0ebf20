// MenuModals: the menu's modal messages (the buy message, the shop's not-enough message, the
// bonus message, the enemy card, the settings panel). A message scales in over the dimming
// layer (uiComponents.dropShadow, a full-screen image) faded to black at the given alpha, and
// out again while the layer fades away and then switches off. While the layer is on, the back
// key is ignored and the pointer does not reach the 3D models.
#pragma once

#include "platform/core/node.hpp"
#include "platform/tween/tween.hpp"

namespace hm {

class MainMenuManager;

class MenuModals {
public:
    // The dimming layer's darkness behind most messages.
    static constexpr float kDarkness = 0.7f;

    explicit MenuModals(MainMenuManager& menu) : menu_(menu) {}

    void Open(Node* message, float alpha = kDarkness);
    void Close(Node* message);
    void ShowDimmingLayer(float alpha);
    void HideDimmingLayer();
    // The layer is switched on (a message is open or still closing).
    bool DimmingLayerActive() const;
    float DimmingLayerAlpha() const;

private:
    MainMenuManager& menu_;
    Tween dimming_;  // the layer's fade in or out
};

}  // namespace hm
