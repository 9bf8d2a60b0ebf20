// TrainingGuid: the guide of the training level. Entering the training fills the player's
// special-bullet stock, and the guide watches the joystick: each hint is a state of the
// on-screen guide's animator — the first touch shows "leave_to_shoot", the first shot
// "switch_bullet_mode", a shot once reflective and curved shots have both been spent
// "use_silence_bullet" (once), and a shot once a silenced bullet has been spent hides the
// guide and opens the end-of-training panel.
//
// The guide and the player both listen to the joystick's release list, in the order they
// started. The HUD spends a shot's stock inside the player's handler, so a guide that
// starts after the player sees each shot's stock spent already; one that starts first
// reacts to it a shot later. Either order ends the training.
//
// The odd spellings (`TrainingGuid`) are fixed names of the game's files and wired calls: never
// correct them (docs/architecture.md, "Names that look misspelt").
#pragma once

#include "platform/core/component.hpp"
#include "platform/core/node.hpp"

namespace hm {

class FloatingJoystick;
class Animator;

class TrainingGuid : public Component {
    HM_COMPONENT(TrainingGuid)
public:
    Ref<Node> guid;                   // the on-screen guide; its animator plays the hints
    Ref<FloatingJoystick> joystick;   // the level's joystick, found at start
    float minInputMagnitude = 0.5f;   // input length above which a release counts as a shot
    Ref<Node> endTrainingPanel;       // opened when the training is over
    Ref<Node> dropShadow;             // full-screen backdrop with an image, behind the panel
    int onDragCount = 0;              // drags noticed so far (0 or 1)
    int shootCount = 0;               // shots noticed so far
    bool use_silence_bullet_played = false;  // the silenced-bullet hint has been shown

    // The stock the training starts with.
    static constexpr int kSilenceShoots = 5;
    static constexpr int kReflectedShoots = 10;
    static constexpr int kCurvedShoots = 10;
    static constexpr int kSlowmotion = 5;
    static constexpr int kSuperShoot = 5;
    // Seconds of the panel's and the backdrop's entrance.
    static constexpr float kPanelTransition = 0.2f;

    void Fields(FieldVisitor& f) override;
    void Start() override;

    void OnJoystickDragging();
    void OnJoystickUp();

private:
    void TrainingStep();
    void EndTraining();
    // Switches the guide's animator to the hint at once.
    void ShowHint(const char* state);

    Ref<Animator> animator_;  // the first animator on the guide or below it
};

}  // namespace hm
