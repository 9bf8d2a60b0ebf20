// TimeManager: the level's slow-motion component. The level manager finds it below itself
// when the level is created and hands it to the HUD's slow-motion button.
//
// For now it only marks where the level's slow motion lives: the effect itself (the time
// scale drop and its climb back, the button's countdown fill) comes with the HUD's
// slow-motion button.
#pragma once

#include "platform/core/component.hpp"

namespace hm {

class TimeManager : public Component {
    HM_COMPONENT(TimeManager)
};

}  // namespace hm
