/*
 * Routes both enabling and event responses into the subclass's Raise, bypassing
 * GameEventListener::Response.
 */
#include "kit/ui_property_updater.hpp"

namespace hm {

void UIPropertyUpdater::EnableLogic() {
    GameEventListener::EnableLogic();
    if (raiseWhenEnabled) Raise();
}

void UIPropertyUpdater::Response() {
    if (gameEvent) Raise();
}

}  // namespace hm
