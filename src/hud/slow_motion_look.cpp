/*
 * Each late update derives the look afresh from the TimeManager's slow-motion flag, found once at
 * start; only the breathing carries state between frames.
 */
#include "hud/slow_motion_look.hpp"

#include <cmath>

#include "level/game_manager.hpp"
#include "level/time_manager.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/core/time.hpp"

namespace hm {

HM_REGISTER_COMPONENT(SlowMotionLook)

void SlowMotionLook::Fields(FieldVisitor& f) {
    f("ring", ring);
    f("face", face);
    f("label", label);
    f("pulse", pulse);
    f("readyRing", readyRing);
    f("runningRing", runningRing);
    f("readyFace", readyFace);
    f("runningFace", runningFace);
    f("readyLabel", readyLabel);
    f("runningLabel", runningLabel);
    f("readyText", readyText);
    f("runningText", runningText);
}

void SlowMotionLook::Start() {
    // Without a GameManager the reference stays empty and the button keeps its ready look.
    if (const GameManager* level = GameManager::Instance.Get()) time_ = level->timeManager;
}

void SlowMotionLook::LateUpdate() {
    const TimeManager* time = time_.Get();
    const bool now = time && time->IsInSlowmotion;
    // Unscaled, so slowed time does not slow the breathing.
    clock_ = now ? clock_ + Time::unscaledDeltaTime() : 0;
    if (ui::Image* r = ring.Get()) {
        Color c = now ? runningRing : readyRing;
        // Dims the local copy: the default alpha 0.55 becomes 0.22.
        if (!now && r->fillAmount <= 0) c.a *= 0.4f;  // nothing left to slow down with
        r->color = c;
    }
    if (ui::Image* f = face.Get()) f->color = now ? runningFace : readyFace;
    if (ui::Text* t = label.Get()) {
        t->color = now ? runningLabel : readyLabel;
        t->text = now ? runningText : readyText;
    }
    if (Node* p = pulse.Get()) {
        // 2.5 breaths a second between 0.94 and 1.06; the peak comes at 0.1 s.
        const float s = now ? 1 + 0.06f * std::sin(clock_ * 2 * kPi * 2.5f) : 1;
        // `running_` still holds the previous frame's state, so the first frame after slow motion
        // resets the scale to 1.
        if (now || running_) p->SetLocalScale({s, s, s});
    }
    running_ = now;
}

}  // namespace hm
