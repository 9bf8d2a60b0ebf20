#include "platform/tween/tween_manager.hpp"

namespace hm {

void TweenManager::Update(float, float) {}
void TweenManager::Clear() {}

}  // namespace hm
