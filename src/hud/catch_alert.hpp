// CatchAlert: the moment a guard catches the character, a "!" no one can miss pops over that
// guard and the screen's edges flash red. It only watches: it hears the player's surrender,
// reads which guard is catching, and animates HUD images in unscaled time, so slow motion and
// the level's clock are untouched.
#pragma once

#include "platform/audio_engine/audio_clip_asset.hpp"
#include "platform/core/component.hpp"
#include "platform/core/node.hpp"
#include "platform/ui/image.hpp"

namespace hm {

class CatchAlert : public Component {
    HM_COMPONENT(CatchAlert)
public:
    Ref<ui::Image> edgeFlash;  // a full-screen image (the "edge" sprite), clear until a catch
    Ref<Node> badge;           // the "!" badge on the HUD's canvas, at scale 0 until a catch
    float flashAlpha = 0.85f;  // the flash's brightest
    float flashSeconds = 0.9f; // two pulses in this time
    float popSeconds = 0.25f;  // the badge grows past its size and settles
    float badgeSeconds = 1.6f; // then it stays this long before shrinking away
    float badgeHeight = 2.6f;  // world units above the guard's feet where it points
    Ref<AudioClipAsset> sound; // the sting played as it pops
    float volume = 1;          // a factor of the sounds volume

    void Fields(FieldVisitor& f) override;

    void Start() override;
    void Update() override;

    bool showing() const { return age_ >= 0; }
    // Starts the alert over the guard that is catching the character (or the middle of the
    // screen's top half without one).
    void Show();

private:
    void PlaceBadgeOverCatcher();

    float age_ = -1;  // unscaled seconds since the catch; < 0 before one
};

// The badge's scale `t` seconds into its pop: past 1 at the pop's middle, 1 when it settles,
// then back to 0 over the last fifth of `hold` seconds.
float AlertBadgeScale(float t, float pop, float hold);
// The flash's alpha at `t` seconds: two pulses up to `peak` over `length`, then 0.
float AlertFlashAlpha(float t, float length, float peak);

}  // namespace hm
