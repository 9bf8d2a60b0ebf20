#include "enemy/floating_text_manager.hpp"

#include "platform/assets/instantiate.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/camera.hpp"
#include "platform/tween/tweens.hpp"
#include "platform/ui/text.hpp"

namespace hm {

Node* FloatingTextManager::Pop(const Node* panelTemplate, const std::string& text) const {
    Node* owner = Owner();
    if (!owner || !panelTemplate || !owner->scene()) return nullptr;

    Node* panel = Instantiate(*panelTemplate, *owner->scene());
    panel->SetPosition(owner->position() + Vector3{0, kHeightAboveOwner, 0});
    ui::Text* label = panel->GetComponentInChildren<ui::Text>();
    if (label) label->text = text;

    Tweens::Scale(*panel, kGrownScale, TransitionTime).SetEase(Ease::OutQuart);
    Tweens::LocalMoveY(*panel, panel->localPosition().y + kRise, TransitionTime);
    if (label) {
        Color faded = label->color;
        faded.a = 0;
        Tweens::ColorTo(*label, faded, TransitionTime).SetEase(Ease::InBack);
    }

    // Facing the screen once: it is not turned again while it rises.
    if (Camera* camera = Camera::main()) panel->SetRotation(camera->node().rotation());

    // A timeline of its own removes it, so a panel goes on time whatever components it carries.
    Ref<Node> removal(panel);
    Tweens::NewSequence().AppendInterval(TransitionTime + kLinger).AppendCallback(*panel, [removal] {
        if (Node* done = removal.Get(); done && done->scene()) done->scene()->Destroy(done);
    });
    return panel;
}

}  // namespace hm
