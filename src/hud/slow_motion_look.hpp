// SlowMotionLook: tells "ready" from "running" on the slow-motion button. Ready: a dark face
// with a thin light ring and "SLOW"; running: the face lit in the slow-motion colour, the
// label dark and reading `runningText`, the button breathing while its ring counts down.
// Without stock the ring is dim. It reads the level's slow motion and changes only colours,
// a label and a scale.
#pragma once

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/node.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace hm {

class TimeManager;

class SlowMotionLook : public Component {
    HM_COMPONENT(SlowMotionLook)
public:
    Ref<ui::Image> ring;  // the countdown ring
    Ref<ui::Image> face;  // the round button
    Ref<ui::Text> label;
    Ref<Node> pulse;      // breathes while running (the button)
    Color readyRing{1, 1, 1, 0.55f};
    Color runningRing{0.35f, 0.85f, 1.0f, 1};
    Color readyFace{0.06f, 0.08f, 0.11f, 0.72f};
    Color runningFace{0.35f, 0.85f, 1.0f, 0.95f};
    Color readyLabel{1, 1, 1, 1};
    Color runningLabel{0.05f, 0.1f, 0.16f, 1};
    std::string readyText = "SLOW";
    std::string runningText = "SLOWED";

    void Fields(FieldVisitor& f) override;

    void Start() override;
    void LateUpdate() override;

    bool running() const { return running_; }

private:
    Ref<TimeManager> time_;
    bool running_ = false;
    float clock_ = 0;  // unscaled seconds of the running slow motion, for the breathing
};

}  // namespace hm
