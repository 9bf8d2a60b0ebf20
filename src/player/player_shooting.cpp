/*
 * Turns one trigger pull into a bullet, alerted enemies, score changes, a sound and a camera
 * shake. Shoot runs these stages in order, and each stage checks for what it needs, so a missing
 * scene, template or level skips its own part and the later stages still run. Init has to come
 * before shots that should be heard, because hearing distance is measured from the node it stores.
 * The sound-zone methods work apart from firing and share one tween.
 */
#include "player/player_shooting.hpp"

#include <string>

#include "enemy/enemy_target.hpp"
#include "enemy/enemy_ui_manager.hpp"
#include "enemy/player_ui_manager.hpp"
#include "hud/game_ui_controller.hpp"
#include "level/game_manager.hpp"
#include "platform/assets/instantiate.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/core/float_text.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/camera_shake.hpp"
#include "platform/tween/tweens.hpp"
#include "player/player_controller.hpp"
#include "projectile/projectile_controller.hpp"
#include "projectile/shot_audio.hpp"

namespace hm {

HM_REGISTER_ASSET(PlayerShooting)

namespace {

// The shake of every shot.
constexpr float kShakeMagnitude = 4;
constexpr float kShakeRoughness = 4;
constexpr float kShakeFadeIn = 0.1f;
constexpr float kShakeFadeOut = 1;

void PlayOnce(const Ref<AudioClipAsset>& clip, float pitch, float volume) {
    PlayShotSound(clip.Get(), pitch, volume);
}

}  // namespace

// soundZoneTween_ is not listed, as it only holds the running animation.
void PlayerShooting::Fields(FieldVisitor& f) {
    f("hitCount", hitCount);
    f("HitForce", HitForce);
    f("HitTorque", HitTorque);
    f("targetPart", targetPart);
    f("soundDistance", soundDistance);
    f("resizeFactor", resizeFactor);
    f("soundDistanceTransitionTime", soundDistanceTransitionTime);
    f("bulletTargetY", bulletTargetY);
    f("shootAudio", shootAudio);
    f("pickAudio", pickAudio);
    f("pitch", pitch);
    f("volume", volume);
    f("temporaryYTarget", temporaryYTarget);
    f("IsInSilenceMode", IsInSilenceMode);
    f("IsInSuperShootMode", IsInSuperShootMode);
    f("ProjectileTemplate", ProjectileTemplate);
    f("transfrom", transfrom);
    f("soundZone", soundZone);
}

void PlayerShooting::Init(Node* player, Node* soundZoneNode) {
    transfrom = player;
    soundZone = soundZoneNode;
}

float PlayerShooting::BulletHeight() const {
    return temporaryYTarget.isActive ? temporaryYTarget.bulletTargetY : bulletTargetY;
}

void PlayerShooting::Shoot(TrajectoryType type, std::vector<Vector3> positions, Node* shootpoint) {
    Log::Info(std::string(temporaryYTarget.isActive ? "True" : "False") + " : " +
              ShortestFloatText(temporaryYTarget.bulletTargetY));
    const float y = BulletHeight();
    for (Vector3& p : positions) p.y = y;

    // Without a muzzle node the player's scene is used; with neither, no bullet is spawned, yet
    // the shot is still heard, counted and scored.
    Scene* scene = shootpoint ? shootpoint->scene() : (transfrom ? transfrom->scene() : nullptr);
    if (scene) {
        // A non-null scene came from one of these two nodes, so when shootpoint is null, transfrom
        // is set.
        Vector3 muzzle = shootpoint ? shootpoint->position() : transfrom->position();
        // The muzzle gives only x and z: the bullet starts at the same height as the flattened
        // path. The path is moved away here, so positions must not be read afterwards.
        SpawnProjectile(*scene, type, std::move(positions), Vector3{muzzle.x, y, muzzle.z});
    }

    NotifyClosestEnemies();

    GameManager* level = GameManager::Instance.Get();
    if (level) {
        // Spent before the HUD refresh, so that the refresh comes after the new count is in place.
        level->levelSettings.RemainingBullets -= 1;
        if (GameUiController* hud = level->gameUiController()) hud->RefreshBulletCount();
        level->levelSettings.Score += level->scoreList.Shoot;
        PlayerController* player = PlayerController::Instance.Get();
        if (PlayerUiManager* texts = player ? player->UiManager() : nullptr)
            texts->DisplayPositive(std::string("+").append(std::to_string(level->scoreList.Shoot)));
    }

    PlayOnce(shootAudio, pitch, volume);

    if (CameraShake* shake = CameraShake::Instance.Get())
        shake->ShakeOnce(kShakeMagnitude, kShakeRoughness, kShakeFadeIn, kShakeFadeOut);
}

Node* PlayerShooting::SpawnProjectile(Scene& scene, TrajectoryType type, std::vector<Vector3> positions,
                                      Vector3 spawn) {
    Node* templateRoot = ProjectileTemplate.Get();
    if (!templateRoot) {
        Log::Warning(assetPath() + ": field \"ProjectileTemplate\": no projectile template, the shot flies no bullet");
        return nullptr;
    }
    if (ProjectileController* bullet = templateRoot->GetComponent<ProjectileController>()) {
        bullet->movementType = type;
        bullet->pathPositions = std::move(positions);
        bullet->hitCount = hitCount;
        bullet->targetPart = targetPart;
        bullet->HitForce = HitForce;
        bullet->HitTorque = HitTorque;
        // Has to follow the plain hitCount assignment above, which would otherwise overwrite it.
        if (IsInSuperShootMode) bullet->hitCount = kSuperShotHitCount;
    }
    // The template keeps the last shot's values; the clone flies them.
    return Instantiate(*templateRoot, scene, spawn, Quaternion::identity());
}

void PlayerShooting::NotifyClosestEnemies() {
    if (IsInSilenceMode) return;
    Node* player = transfrom.Get();
    GameManager* level = GameManager::Instance.Get();
    // A missing level does not stop the alert; it only skips the score penalty and its text below.
    if (!player || !player->scene()) return;
    const Vector3 from = player->position();
    for (EnemyTarget* enemy : EnemyTarget::AllActive(*player->scene())) {
        if (enemy->IsDead()) continue;
        // An enemy exactly at the limit still hears: with a range of 10, one at 10 is alerted and
        // one at 10.1 is not.
        if (Vector3::Distance(from, enemy->node().position()) > soundDistance) continue;
        enemy->ToTrackingMode();
        if (!level) continue;
        // Charged per enemy and per shot: three enemies in range at a penalty of 5 cost 15, and
        // the next shot costs it again.
        level->levelSettings.Score -= level->scoreList.EnemyTracking;
        if (EnemyUiManager* texts = enemy->UiManager())
            texts->DisplayNegative(std::string("-").append(std::to_string(level->scoreList.EnemyTracking)).append(" !!"));
    }
}

void PlayerShooting::AnimateSoundZone(float scale) {
    Node* zone = soundZone.Get();
    if (!zone) return;
    soundZoneTween_.Kill();
    soundZoneTween_ = Tweens::Scale(*zone, scale, soundDistanceTransitionTime);
    soundZoneTween_.SetEase(Ease::OutQuad).SetUpdate(true);
}

void PlayerShooting::DisplaySoundZone() {
    // A range of 10 at the default factor 0.27 gives a scale of 2.7. Silenced or zero-range shots
    // leave the zone alone, but the pick sound plays either way.
    if (!IsInSilenceMode && soundDistance != 0) AnimateSoundZone(soundDistance * resizeFactor);
    PlayOnce(pickAudio, pitch, volume);
}

void PlayerShooting::HideSoundZone() {
    // Unlike the growth, this has no silence check, so a zone already shown still shrinks after
    // the mode is switched on.
    AnimateSoundZone(0);
}

void PlayerShooting::SetTemporaryBulletTargetY(float target) {
    if (target != 0) {
        temporaryYTarget.isActive = true;
        // With bulletTargetY 1.7 and an offset of 0.5 bullets fly at 2.2. Repeated calls replace
        // the offset instead of adding up, and a later change of bulletTargetY is not followed
        // until the next call.
        temporaryYTarget.bulletTargetY = bulletTargetY + target;
    } else {
        temporaryYTarget.isActive = false;
    }
}

}  // namespace hm
