// PlayerUiManager: the floating texts over the player's character ("+" and the shot score).
// The player uses the shared asset directly and makes its own node the owner at start.
#pragma once

#include "enemy/floating_text_manager.hpp"

namespace hm {

class PlayerUiManager : public FloatingTextManager {
    HM_ASSET(PlayerUiManager)
public:
    Ref<Node> transform;  // the player's character

    void Fields(FieldVisitor& f) override {
        FloatingTextManager::Fields(f);
        f("transform", transform);
    }

    void Init(Node* owner) { transform = owner; }
    Node* Owner() const override { return transform.Get(); }
};

}  // namespace hm
