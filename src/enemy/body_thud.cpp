/*
 * After the guard's death, late updates track the hips' fastest drop until it has slowed enough,
 * then clone the thud template there, once at most.
 */
#include "enemy/body_thud.hpp"

#include <algorithm>

#include "enemy/enemy_controller.hpp"
#include "platform/assets/instantiate.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/rigidbody.hpp"

namespace hm {

HM_REGISTER_COMPONENT(BodyThud)

void BodyThud::Awake() { guard_ = node().GetComponentInParent<EnemyController>(); }

void BodyThud::LateUpdate() {
    if (landed_) return;
    const EnemyController* guard = guard_.Get();
    const Rigidbody* hips = body.Get();
    if (!guard || !hips || guard->State() != EnemyState::Dead) return;
    const float drop = -hips->velocity().y;
    fastestFall_ = std::max(fastestFall_, drop);
    // With the defaults, a peak of 4 lands at a drop of 1.4 or less.
    if (fastestFall_ < minFallSpeed || drop > fastestFall_ * landedFraction) return;
    // Set first, so a missing template also ends the watch.
    landed_ = true;
    const Node* source = thudTemplate.Get();
    if (!source) return;
    Vector3 where = hips->node().position();
    where.y = std::max(0.0f, where.y - 0.15f);
    Instantiate(*source, scene(), where, Quaternion::Euler(-90, 0, 0));  // its burst sprays upwards
}

}  // namespace hm
