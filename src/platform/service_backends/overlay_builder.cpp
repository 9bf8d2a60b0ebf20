/*
 * Builds small UI trees in code for the service overlays. CreateOverlayCanvas makes a root in the
 * persistent scene, AddRect hangs an anchored rectangle under a parent in that parent's scene, and
 * AddImage and AddLabel each put a component on such a rectangle. A caller removes an overlay by
 * destroying its root through the scene, as ClipboardShareSheet does.
 */
#include "platform/service_backends/overlay_builder.hpp"

#include "platform/assets/scene_manager.hpp"
#include "platform/core/node.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"

namespace hm {

namespace {
constexpr Vector2 kReferenceResolution{540, 960};
}  // namespace

Node* CreateOverlayCanvas(const std::string& name, int sortingOrder) {
    Node* root = SceneManager::PersistentScene().CreateNode(name);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = sortingOrder;
    canvas->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = kReferenceResolution;
    // Halfway between 0 and 1, so width and height count equally when scaling from 540 by 960.
    canvas->matchWidthOrHeight = 0.5f;
    canvas->UpdatePose();
    root->AddComponent<RectTransform>();
    return root;
}

Node* AddRect(Node& parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax) {
    Node* node = parent.scene()->CreateNode(name, &parent);
    auto* rect = node->AddComponent<RectTransform>();
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    // With no added size and no offset the rectangle is just the span between its anchors: 0.2 to
    // 0.8 across covers 60 percent of the parent's width.
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
    return node;
}

ui::Image* AddImage(Node& parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax, Color color,
                    const std::string& sprite) {
    auto* image = AddRect(parent, name, anchorMin, anchorMax)->AddComponent<ui::Image>();
    image->color = color;
    image->sprite = sprite;
    return image;
}

ui::Text* AddLabel(Node& parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax,
                   const std::string& text, int fontSize, Color color, ui::TextAnchor alignment) {
    auto* label = AddRect(parent, name, anchorMin, anchorMax)->AddComponent<ui::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    // Labels take no presses. AddImage leaves this flag at its default, so a caller who wants the
    // same of an image clears it there.
    label->raycastTarget = false;
    return label;
}

}  // namespace hm
