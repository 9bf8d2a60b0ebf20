// ViewConeAlert: turns a guard's shown view cone to its alert colour once the guard is
// tracking (it heard a shot or found a body), so the player sees which guards are searching.
// Sits on the node that draws the cone; the guard is the nearest EnemyController above it.
#pragma once

#include "platform/core/component.hpp"
#include "platform/core/node.hpp"

namespace hm {

class EnemyController;
class Material;

class ViewConeAlert : public Component {
    HM_COMPONENT(ViewConeAlert)
public:
    Ref<Material> alertMaterial;  // drawn instead of the cone's own material while tracking

    void Fields(FieldVisitor& f) override { f("alertMaterial", alertMaterial); }

    void Awake() override;
    void LateUpdate() override;

    bool alerted() const { return alerted_; }

private:
    Ref<EnemyController> guard_;
    bool alerted_ = false;
};

}  // namespace hm
