/*
 * Shows and hides modal messages by scaling them between 0 and 1 while a black layer behind them
 * fades in or out. Opening and closing share one fade handle, dimming_, and a new fade first kills
 * the one before it. The layer is switched on before it darkens and off only after it has cleared.
 */
#include "menu/menu_modals.hpp"

#include "menu/main_menu_manager.hpp"
#include "platform/tween/tweens.hpp"
#include "platform/ui/image.hpp"

namespace hm {
namespace {

ui::Image* ImageOf(const Ref<Node>& node) { return node ? node->GetComponent<ui::Image>() : nullptr; }

}  // namespace

void MenuModals::Open(Node* message, float alpha) {
    ShowDimmingLayer(alpha);
    menu_.slides_.Scale(message, 1, menu_.uiComponents.transitionSpeed);
}

void MenuModals::Close(Node* message) {
    menu_.slides_.Scale(message, 0, menu_.uiComponents.transitionSpeed);
    HideDimmingLayer();
}

void MenuModals::ShowDimmingLayer(float alpha) {
    const Ref<Node>& dropShadow = menu_.uiComponents.dropShadow;
    Node* layer = dropShadow.Get();
    if (!layer) return;
    layer->SetActive(true);
    // Without this, a closing fade still under way would reach its callback and switch off the
    // layer just reopened.
    dimming_.Kill();
    if (ui::Image* image = ImageOf(dropShadow))
        dimming_ = Tweens::ColorTo(*image, Color{0, 0, 0, alpha}, menu_.uiComponents.transitionSpeed);
}

void MenuModals::HideDimmingLayer() {
    const Ref<Node>& dropShadow = menu_.uiComponents.dropShadow;
    ui::Image* image = ImageOf(dropShadow);
    if (!image) {
        // With no image there is nothing to fade, so the layer goes off at once.
        if (Node* layer = dropShadow.Get()) layer->SetActive(false);
        return;
    }
    dimming_.Kill();
    // The callback runs after this method has returned, so it keeps its own reference and looks
    // the node up again.
    Ref<Node> layer = dropShadow;
    Sequence sequence = Tweens::NewSequence();
    sequence.Append(Tweens::ColorTo(*image, Color{0, 0, 0, 0}, menu_.uiComponents.transitionSpeed));
    sequence.AppendCallback(*image, [layer] {
        if (Node* node = layer.Get()) node->SetActive(false);
    });
    dimming_ = sequence;
}

bool MenuModals::DimmingLayerActive() const {
    const Node* layer = menu_.uiComponents.dropShadow.Get();
    return layer && layer->activeSelf();
}

float MenuModals::DimmingLayerAlpha() const {
    const ui::Image* image = ImageOf(menu_.uiComponents.dropShadow);
    return image ? image->color.a : 0.0f;
}

}  // namespace hm
