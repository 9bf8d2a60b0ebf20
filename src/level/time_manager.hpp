// TimeManager: the level's slow motion. The HUD's slow-motion button starts one: the game's
// time scale drops to slowdownFactor and climbs back by unscaled time, the button's radial
// fill runs down, and after slowmotionLength real seconds normal time returns. The level
// manager finds this component below itself when the level is created.
//
// While the level is paused the countdown, the climb and the fill hold where they are, so a
// slow motion resumes with the time it had left.
#pragma once

#include "platform/core/component.hpp"
#include "platform/ui/image.hpp"

namespace hm {

class TimeManager : public Component {
    HM_COMPONENT(TimeManager)
public:
    bool IsInSlowmotion = false;     // a slow motion runs
    float slowmotionLength = 2;      // real seconds one slow motion lasts
    float slowdownFactor = 0.05f;    // the time scale a slow motion starts at
    float slowdownLength = 5;        // real seconds the time scale needs to climb by 1
    Ref<ui::Image> radialSlider;     // the button's fill while a slow motion runs
    float _slowmotionLength = 0;     // real seconds left of the running slow motion

    void Fields(FieldVisitor& f) override;

    void Update() override;

    // Starts a slow motion that shows its progress on `image`.
    void DoSlowmotion(ui::Image* image);
    // Ends it at once: normal time, and the fill full while slow-motion stock is left.
    void StopSlowMotion();
};

}  // namespace hm
