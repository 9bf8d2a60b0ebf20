#include "enemy/training_dummy.hpp"

#include <algorithm>
#include <cmath>

#include "platform/assets/type_registry.hpp"
#include "platform/core/time.hpp"
#include "platform/physics/collider.hpp"

namespace hm {

HM_REGISTER_COMPONENT(TrainingDummy)

void TrainingDummy::TakeDamage(float, Vector3 Force, Vector3) {
    if (dead_) return;
    dead_ = true;
    SwitchZonesOff();
    fallAxis_ = FallAxis(Force);
    standingRotation_ = node().rotation();
}

void TrainingDummy::SwitchZonesOff() {
    for (Collider* zone : node().GetComponentsInChildren<Collider>(true)) zone->SetEnabled(false);
}

Vector3 TrainingDummy::FallAxis(Vector3 push) const {
    Vector3 flat{push.x, 0, push.z};
    // A hit without a push (a bolt that stopped dead) tips it backwards.
    if (flat.magnitude() < 1e-4f) flat = node().forward() * -1.0f;
    // Rotating by +angle about up x push carries the top along the push.
    return Vector3::Cross(Vector3{0, 1, 0}, flat).normalized();
}

void TrainingDummy::Update() {
    if (!dead_ || fallProgress_ >= 1) return;
    fallProgress_ = fallDuration > 0 ? std::min(1.0f, fallProgress_ + Time::deltaTime() / fallDuration) : 1.0f;
    // Eases in, as a falling body speeds up.
    const float angle = fallAngle * fallProgress_ * fallProgress_;
    node().SetRotation(Quaternion::AngleAxis(angle, fallAxis_) * standingRotation_);
}

}  // namespace hm
