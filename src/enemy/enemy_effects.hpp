// EnemyEffects: the blood of a hit. A clone of the template at the scene root, at the hit
// bone, sprays back towards where the shot came from. The clone removes itself (its particle
// burst does when it is done). A settings asset; every enemy works on a private copy.
#pragma once

#include "platform/assets/asset.hpp"
#include "platform/core/math.hpp"
#include "platform/core/node.hpp"

namespace hm {

class Scene;

class EnemyEffects : public Asset {
    HM_ASSET(EnemyEffects)
public:
    struct BloodEffect {
        Ref<Node> bloodTemplate;     // a template node carrying a particle burst
        Vector3 additionalRotation;  // Euler degrees added after orienting

        void Fields(FieldVisitor& f) {
            f("bloodTemplate", bloodTemplate);
            f("additionalRotation", additionalRotation);
        }
    };
    BloodEffect bloodEffect;

    void Fields(FieldVisitor& f) override { f("bloodEffect", bloodEffect); }

    // Clones the template into `scene` at `point`, its forward axis along -`direction` (a zero
    // direction keeps the template's orientation), and plays it. Returns the clone.
    Node* EmitBloodEffect(Scene& scene, Vector3 point, Vector3 direction) const;
};

}  // namespace hm
