// BodyThud: gives a falling guard its weight. Once the guard is dead and its ragdoll falls,
// the moment the hips stop dropping fast (they met the ground) a thud template is cloned
// there: dust, a low thump and a jolt of the camera. It only reads the body's speed, so the
// ragdoll falls exactly as it would without it.
#pragma once

#include "platform/core/component.hpp"
#include "platform/core/node.hpp"

namespace hm {

class EnemyController;
class Rigidbody;

class BodyThud : public Component {
    HM_COMPONENT(BodyThud)
public:
    Ref<Rigidbody> body;         // the ragdoll's hips
    Ref<Node> thudTemplate;      // cloned at the scene root where the body lands
    float minFallSpeed = 1.2f;   // world units a second downwards that count as a fall
    float landedFraction = 0.35f;  // landed once the fall slows below this part of it

    void Fields(FieldVisitor& f) override {
        f("body", body);
        f("thudTemplate", thudTemplate);
        f("minFallSpeed", minFallSpeed);
        f("landedFraction", landedFraction);
    }

    void Awake() override;
    void LateUpdate() override;

    bool landed() const { return landed_; }

private:
    Ref<EnemyController> guard_;
    float fastestFall_ = 0;  // world units a second, the fastest drop since death
    bool landed_ = false;
};

}  // namespace hm
