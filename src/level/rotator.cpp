/*
 * Adds rate times frame seconds to the node's rotation: 90 degrees a second gives 1.5 at 60 frames
 * a second.
 */
#include "level/rotator.hpp"

#include "platform/assets/type_registry.hpp"
#include "platform/core/node.hpp"
#include "platform/core/time.hpp"

namespace hm {

HM_REGISTER_COMPONENT(Rotator)

void Rotator::Update() {
    float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    node().Rotate(degreesPerSecond * dt);
}

}  // namespace hm
