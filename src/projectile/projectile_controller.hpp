// ProjectileController: the ordinary bullet. Every shot clones the character's projectile
// template (a node with this component, a solid collider, a rigid body and a mesh); the clone
// flies the aimed path through a private copy of its movement settings, one step per physics
// step. A solid contact with a wall on a straight or curved path ends the bullet; a trigger
// contact with an enemy's head or body zone is a hit reported to the player, which counts it
// and hurts the enemy. A bullet still in flight when the player surrenders vanishes.
//
// The shooter writes the path and the hit rules into the template's component just before
// cloning it; damage, walls, tags and the wall sound come from the template as authored.
//
// Two variants derive from it (BowiProjectileController, ThomasProjectileController): they
// stay stuck, visible, in the wall or enemy they end in. What a variant changes is one of the
// five overridable handlers below; the solid-contact dispatcher is the same for all three.
#pragma once

#include <string>
#include <vector>

#include "level/game_enums.hpp"
#include "platform/audio_engine/audio_clip_asset.hpp"
#include "platform/core/component.hpp"
#include "platform/core/delegate.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/math.hpp"
#include "platform/core/node.hpp"
#include "projectile/projectile_movement.hpp"

namespace hm {

class PlayerController;

// Tags of the enemies' hit zones.
struct ProjectileHitTagsNames {
    std::string enemyHead = "enemy_head";
    std::string enemyBody = "enemy_body";

    void Fields(FieldVisitor& f) {
        f("enemyHead", enemyHead);
        f("enemyBody", enemyBody);
    }
};

class ProjectileController : public Component {
    HM_COMPONENT(ProjectileController)
public:
    Ref<ProjectileMovement> movement;  // a private copy from creation on
    TrajectoryType movementType = TrajectoryType::Linear;  // set by the shooter
    std::vector<Vector3> pathPositions;                    // set by the shooter
    int hitCount = 2;  // hit zones it may still hit; the shooter gives 1, or the largest int for a super shot
    ProjectileHitTagsNames hitTagsNames;
    LayerMask WallsMask = 0;  // layers that count as walls
    float HitForce = 0;       // impulse given to a killed enemy, along the flight
    float HitTorque = 0;      // angular impulse given to it
    EnemyParts targetPart = EnemyParts::Head;  // the zones an ordinary bullet counts
    float damage = 100;                         // of one hit
    Ref<AudioClipAsset> OnHitWall;              // sound of a wall contact
    float pitch = 1;
    float volume = 1;
    float deltaTime = 0;               // scaled length of the current physics step
    std::vector<Ref<Node>> cantHitAgain;  // zones this bullet has hit already
    bool NotCollisionEntered = true;   // false from the first solid contact on

    void Fields(FieldVisitor& f) override;

    // Creation: takes its own copy of the movement, starts it on the path and listens for the
    // player's surrender.
    void Awake() override;
    void OnDestroy() override;

    // --- the overridable handlers ----------------------------------------------------------
    // The physics step: one step of flight and, one second later, the arrival check.
    void FixedUpdate() override;
    // Solid contacts, one handler per kind of path.
    virtual void OnLinearCollision(Collision& collision);
    virtual void OnReflectiveCollision(Collision& collision);
    virtual void OnCurvedCollision(Collision& collision);
    // Trigger contacts: enemy hit zones, and bystanders' bodies.
    void OnTriggerEnter(Collider& other) override;

    // Clears NotCollisionEntered and hands the contact to the handler of the path's kind.
    void OnCollisionEnter(Collision& collision) final;

    // Subscribed to the player's surrender: the bullet vanishes at once.
    void OnPlayerSurrender();

    // Whether the bullet still listens for the player's surrender.
    bool IsSubscribedToSurrender() const { return surrenderToken_ != 0; }

protected:
    // The base physics step (the variants run it only while they fly).
    void FlyOneStep();
    bool IsWall(const Collision& collision) const;
    bool AlreadyHit(const Node& zone) const;
    // A bystander's body (any collider under its PeopleController) ends every bullet, a super
    // shot's too: the bystander is hit (once) and true returned; the caller ends the flight.
    bool StrikeBystander(Node& zone);
    // Remembers the zone and spends one hit; true when that was the last hit allowed.
    bool SpendHitOn(Node& zone);
    // Tells the player (head or body) with the flight's force, stops listening for the
    // surrender and has the HUD recount the enemies.
    void ReportHit(Node& zone, bool head);
    void UnsubscribeFromSurrender();
    // The wall sound, through the level's audio manager.
    void PlayWallSound() const;

private:
    // The ordinary bullet's end on its last allowed hit: hidden, carried by the enemy, removed.
    void VanishInto(Node& zone);

    Ref<PlayerController> surrenderSource_;
    DelegateToken surrenderToken_ = 0;
};

}  // namespace hm
