// PlayerShooting: fires the player's bullets and makes a shot's consequences happen. It
// flattens the previewed path to the bullet height, writes the hit rules into the
// character's projectile template and clones it, alerts the enemies that hear an unsilenced
// shot, spends a bullet, scores the shot, pops the "+" text over the player, plays the shot
// sound and shakes the camera. It also grows and shrinks the hearing-range visual (the sound
// zone) while the player aims, and holds the two special modes the HUD switches: silenced
// bullets (no noise) and super shot (a bullet passes through any number of enemies).
//
// A settings asset shared by every level for the whole run: the special modes carry over from
// one level to the next (the HUD shows them again at level start).
//
// The odd spellings (`transfrom`) are fixed names of the game's files and wired calls: never
// correct them (docs/architecture.md, "Names that look misspelt").
#pragma once

#include <vector>

#include "level/game_enums.hpp"
#include "platform/assets/asset.hpp"
#include "platform/audio_engine/audio_clip_asset.hpp"
#include "platform/core/math.hpp"
#include "platform/core/node.hpp"
#include "platform/tween/tween.hpp"

namespace hm {

class Scene;

class PlayerShooting : public Asset {
    HM_ASSET(PlayerShooting)
public:
    // The level's bullet-height override.
    struct TemporaryYTarget {
        bool isActive = false;
        float bulletTargetY = 0;  // the absolute height bullets fly at while active

        void Fields(FieldVisitor& f) {
            f("isActive", isActive);
            f("bulletTargetY", bulletTargetY);
        }
    };

    // The hit count of a super shot: the largest 32-bit signed value.
    static constexpr int kSuperShotHitCount = 2147483647;

    int hitCount = 1;                  // enemies one bullet may hit
    float HitForce = 0;                // impulse factor along the flight on a hit
    float HitTorque = 0;               // torque factor on a hit
    EnemyParts targetPart = EnemyParts::Head;  // the enemy part a bullet may hit
    float soundDistance = 0;           // world units from the player: hearing range of a shot
    float resizeFactor = 0.27f;        // sound-zone scale per unit of hearing range
    float soundDistanceTransitionTime = 0.3f;  // seconds of the sound zone's grow and shrink
    float bulletTargetY = 1.7f;        // world height bullets fly at
    Ref<AudioClipAsset> shootAudio;    // a shot
    Ref<AudioClipAsset> pickAudio;     // stepping out to aim; may be none
    float pitch = 1;                   // for both sounds
    float volume = 1;                  // for both sounds
    TemporaryYTarget temporaryYTarget;
    bool IsInSilenceMode = false;      // silenced bullets on (switched by the HUD)
    bool IsInSuperShootMode = false;   // super shot on (switched by the HUD)
    Ref<Node> ProjectileTemplate;      // its root carries a ProjectileController
    Ref<Node> transfrom;               // the player node, given at start
    Ref<Node> soundZone;               // the sound-zone visual, given at start

    void Fields(FieldVisitor& f) override;

    void Init(Node* player, Node* soundZoneNode);
    // Fires along `positions` (the previewed path; the shot owns it from now on) from the
    // muzzle node `shootpoint`.
    void Shoot(TrajectoryType type, std::vector<Vector3> positions, Node* shootpoint);
    // Alerts every living enemy within hearing range, unless the shot is silenced.
    void NotifyClosestEnemies();
    void DisplaySoundZone();
    void HideSoundZone();
    // The level's offset above bulletTargetY; 0 switches the override off.
    void SetTemporaryBulletTargetY(float target);

    // The height bullets fly at now: the override's while it is active, else bulletTargetY.
    float BulletHeight() const;

private:
    // Writes the shot's values into the template's ProjectileController and clones it at
    // `spawn` in `scene`; null when there is no template to clone.
    Node* SpawnProjectile(Scene& scene, TrajectoryType type, std::vector<Vector3> positions, Vector3 spawn);
    // Grows or shrinks the sound zone; a new animation replaces one still running, so a quick
    // step out and back in ends at the last size asked for.
    void AnimateSoundZone(float scale);

    Tween soundZoneTween_;
};

}  // namespace hm
