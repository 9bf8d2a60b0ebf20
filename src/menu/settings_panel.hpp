// NotificationsToggle: put on the settings' notifications toggle, it shows the stored
// notifications setting when the menu starts, without running the toggle's actions, so the
// toggle never claims reminders that are off (or the reverse) after a relaunch.
#pragma once

#include "platform/core/component.hpp"

namespace hm {

class NotificationsToggle : public Component {
    HM_COMPONENT(NotificationsToggle)
public:
    void Start() override;
};

}  // namespace hm
