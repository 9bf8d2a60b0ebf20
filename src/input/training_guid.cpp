/*
 * Walks the player through a shooting tutorial by listening to the scene's floating joystick.
 * Start stocks the profile with fixed shot counts; the first drag shows a hint, and each release
 * with enough pull then moves the training on by comparing the counts left in the profile. Once
 * the silenced count has dropped, the guide is hidden and the end panel is revealed.
 */
#include "input/training_guid.hpp"

#include "input/floating_joystick.hpp"
#include "platform/anim/animator.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/core/scene.hpp"
#include "platform/tween/tweens.hpp"
#include "platform/ui/image.hpp"
#include "profile/player_prefs_keys.hpp"
#include "profile/profile_balances.hpp"
#include "profile/zorvik_player_prefs.hpp"

namespace hm {

HM_REGISTER_COMPONENT(TrainingGuid)

namespace {
using Keys = PlayerPrefsKeys;
using Prefs = ZorvikPlayerPrefs;

// Both curved and reflective shots have been spent at least once from the training's 10.
constexpr int kTrickShotsSpentAt = 9;
// A silenced shot has been spent from the training's 5.
constexpr int kSilencedShotsLeftUnspent = 4;
}  // namespace

void TrainingGuid::Fields(FieldVisitor& f) {
    f("guid", guid);
    f("joystick", joystick);
    f("minInputMagnitude", minInputMagnitude);
    f("endTrainingPanel", endTrainingPanel);
    f("dropShadow", dropShadow);
    f("onDragCount", onDragCount);
    f("shootCount", shootCount);
    f("use_silence_bullet_played", use_silence_bullet_played);
}

void TrainingGuid::Start() {
    // Overwrites the stored counts, because TrainingStep tells what has been fired by comparing
    // them with fixed numbers. Changed is called once, after all five are written.
    Prefs::SetInt(Keys::SilenceShoots, kSilenceShoots);
    Prefs::SetInt(Keys::ReflectedShoots, kReflectedShoots);
    Prefs::SetInt(Keys::CurvedShoots, kCurvedShoots);
    Prefs::SetInt(Keys::Slowmotion, kSlowmotion);
    Prefs::SetInt(Keys::SuperShoot, kSuperShoot);
    ProfileBalances::Changed();

    joystick = scene().FindObjectOfType<FloatingJoystick>();
    if (FloatingJoystick* stick = joystick.Get()) {
        stick->onPointureDraggingDelegate.Add(this, [this] { OnJoystickDragging(); });
        stick->onPointureUpDelegate.Add(this, [this] { OnJoystickUp(); });
    }
    if (const Node* guide = guid.Get()) animator_ = guide->GetComponentInChildren<Animator>(true);
}

void TrainingGuid::OnJoystickDragging() {
    // Joystick's press handler also runs a drag, so a first touch can bring up this hint before
    // the finger moves.
    if (onDragCount > 0) return;
    ++onDragCount;
    ShowHint("leave_to_shoot");
}

void TrainingGuid::OnJoystickUp() {
    const FloatingJoystick* stick = joystick.Get();
    // ApplyRelease calls back before it clears the input, so this still reads the final drag. A
    // pull of minInputMagnitude or less leaves the training where it is.
    if (stick && stick->Magnitude() > minInputMagnitude) TrainingStep();
}

void TrainingGuid::TrainingStep() {
    // The first counted release sees 0, shows its hint and returns before any count is read.
    if (shootCount++ == 0) {
        ShowHint("switch_bullet_mode");
        return;
    }
    // Both counts must be at 9 or lower: reflected 9 with curved 10 shows no hint yet. The flag
    // keeps the hint to one showing, and the release that shows it does not go on to the silenced
    // check.
    if (Prefs::GetInt(Keys::ReflectedShoots) <= kTrickShotsSpentAt && Prefs::GetInt(Keys::CurvedShoots) <= kTrickShotsSpentAt &&
        !use_silence_bullet_played) {
        ShowHint("use_silence_bullet");
        use_silence_bullet_played = true;
        return;
    }
    // A count of 5 waits for a later release; 4 or less ends the training.
    if (Prefs::GetInt(Keys::SilenceShoots) > kSilencedShotsLeftUnspent) return;
    EndTraining();
}

void TrainingGuid::EndTraining() {
    if (Node* guide = guid.Get()) guide->SetActive(false);
    // The panel is UI over a level that may be in slow motion: it opens in real time.
    if (Node* panel = endTrainingPanel.Get()) {
        panel->SetActive(true);
        Tweens::Scale(*panel, 1, kPanelTransition).SetUpdate(true);
    }
    if (Node* shadow = dropShadow.Get()) {
        shadow->SetActive(true);
        if (ui::Image* image = shadow->GetComponent<ui::Image>())
            Tweens::ColorTo(*image, Color{0, 0, 0, 0.7f}, kPanelTransition).SetUpdate(true);
    }
}

void TrainingGuid::ShowHint(const char* state) {
    // A fade time of 0 switches to the state without blending. With no animator the hint is
    // skipped, but the callers' counters still advance.
    if (Animator* animator = animator_.Get()) animator->CrossFade(state, 0);
}

}  // namespace hm
