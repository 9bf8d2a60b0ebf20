// EnemyUiManager: the floating texts over an enemy ("+" and the kill score, "!", the tracking
// penalty). Each enemy works on a private copy whose owner is the enemy's node.
#pragma once

#include "enemy/floating_text_manager.hpp"

namespace hm {

class EnemyUiManager : public FloatingTextManager {
    HM_ASSET(EnemyUiManager)
public:
    Ref<Node> transform;  // the enemy the texts float over

    void Fields(FieldVisitor& f) override {
        FloatingTextManager::Fields(f);
        f("transform", transform);
    }

    void Init(Node* owner) { transform = owner; }
    Node* Owner() const override { return transform.Get(); }
};

}  // namespace hm
