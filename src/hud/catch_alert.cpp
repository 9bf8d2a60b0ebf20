/*
 * Draws the one-time alert of a catch. Start hooks Show to the player's surrender event; Show sets
 * the age to 0, places the badge and plays the sound. From then on Update adds unscaled time to
 * that age and derives the badge's scale and the flash's alpha from it. The age never goes back
 * below 0, so a component shows its alert once.
 */
#include "hud/catch_alert.hpp"

#include <algorithm>
#include <cmath>

#include "enemy/enemy_controller.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/time.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/rect_transform_utility.hpp"
#include "player/player_controller.hpp"
#include "services/audio_manager.hpp"

namespace hm {

HM_REGISTER_COMPONENT(CatchAlert)

void CatchAlert::Fields(FieldVisitor& f) {
    f("edgeFlash", edgeFlash);
    f("badge", badge);
    f("flashAlpha", flashAlpha);
    f("flashSeconds", flashSeconds);
    f("popSeconds", popSeconds);
    f("badgeSeconds", badgeSeconds);
    f("badgeHeight", badgeHeight);
    f("sound", sound);
    f("volume", volume);
}

float AlertBadgeScale(float t, float pop, float hold) {
    if (t <= 0) return 0;
    if (pop > 0 && t < pop) {
        const float u = t / pop;  // overshoots to 1.35 at u = 0.6, settles at 1
        // At u = 0.8 the scale is 1.35 - 0.35 × 0.5 = 1.175.
        return u < 0.6f ? 1.35f * (u / 0.6f) : 1.35f - 0.35f * ((u - 0.6f) / 0.4f);
    }
    // With pop 0.25 and hold 1.6 the badge stays at 1 until 1.53 s and is gone at 1.85 s. A hold
    // of 0 makes both times equal, and the `t >= end` test then returns before the division.
    const float fadeStart = pop + hold * 0.8f, end = pop + hold;
    if (t < fadeStart) return 1;
    return t >= end ? 0 : 1 - (t - fadeStart) / (end - fadeStart);
}

float AlertFlashAlpha(float t, float length, float peak) {
    if (t <= 0 || length <= 0 || t >= length) return 0;
    const float u = t / length;  // two humps, the second fainter
    // The shift by -π/2 starts the wave at its lowest point: it peaks at u = 0.25 and 0.75 and is
    // 0 at u = 0.5, where the factor changes without a jump.
    const float hump = std::sin(u * 4 * kPi - kPi / 2) * 0.5f + 0.5f;
    return peak * hump * (u < 0.5f ? 1.0f : 0.6f);
}

void CatchAlert::Start() {
    if (PlayerController* player = PlayerController::Instance.Get())
        player->OnPlayerSurrenderEvent.Add(this, [this] { Show(); });
}

void CatchAlert::Show() {
    if (showing()) return;
    age_ = 0;
    PlaceBadgeOverCatcher();
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlayOneShoot(sound, 1, volume);
}

void CatchAlert::PlaceBadgeOverCatcher() {
    Node* shown = badge.Get();
    RectTransform* rect = shown ? shown->GetComponent<RectTransform>() : nullptr;
    const Node* parent = shown ? shown->parent() : nullptr;
    const RectTransform* area = parent ? parent->GetComponent<RectTransform>() : nullptr;
    if (!rect || !area) return;
    const EnemyController* catcher = nullptr;
    // With several catching guards the last one in the list gets the badge.
    for (const EnemyController* guard : scene().FindObjectsOfType<EnemyController>())
        if (guard->State() == EnemyState::CatchingPlayer) catcher = guard;
    const Camera* camera = Camera::main();
    if (!catcher || !camera) return;
    const Vector3 head = catcher->node().position() + Vector3{0, badgeHeight, 0};
    const Vector2 screen = RectTransformUtility::WorldToScreenPoint(camera, head);
    Vector2 local;
    if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, screen, nullptr, local))
        rect->SetAnchoredPosition(local);
}

void CatchAlert::Update() {
    if (!showing()) return;
    age_ += Time::unscaledDeltaTime();
    if (Node* shown = badge.Get()) {
        const float scale = AlertBadgeScale(age_, popSeconds, badgeSeconds);
        shown->SetLocalScale({scale, scale, scale});
    }
    if (ui::Image* flash = edgeFlash.Get()) flash->color.a = AlertFlashAlpha(age_, flashSeconds, flashAlpha);
}

}  // namespace hm
