#include "projectile/projectile_controller.hpp"

#include <algorithm>

#include "enemy/people_controller.hpp"
#include "hud/game_ui_controller.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/time.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/collision.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "player/player_controller.hpp"
#include "projectile/node_removal.hpp"
#include "projectile/shot_audio.hpp"
#include "services/zorvik.hpp"

namespace hm {

HM_REGISTER_COMPONENT(ProjectileController)

namespace {

// How long after a physics step the bullet looks whether it ended in open space, and how
// long after its end a bullet is removed at the latest.
constexpr float kArrivalCheckDelay = 1;
constexpr float kRemoveAfterEnd = 1;

}  // namespace

void ProjectileController::Fields(FieldVisitor& f) {
    f("movement", movement);
    f("movementType", movementType);
    f("pathPositions", pathPositions);
    f("hitCount", hitCount);
    f("hitTagsNames", hitTagsNames);
    f("WallsMask", WallsMask);
    f("HitForce", HitForce);
    f("HitTorque", HitTorque);
    f("targetPart", targetPart);
    f("damage", damage);
    f("OnHitWall", OnHitWall);
    f("pitch", pitch);
    f("volume", volume);
    f("deltaTime", deltaTime);
    f("cantHitAgain", cantHitAgain);
    f("NotCollisionEntered", NotCollisionEntered);
}

void ProjectileController::Awake() {
    if (ProjectileMovement* shared = movement.Get()) {
        // Each bullet flies its own copy: the flight state must not be shared.
        if (std::unique_ptr<ProjectileMovement> copy = CloneAs(*shared)) {
            movement = static_cast<ProjectileMovement*>(scene().AdoptAsset(std::move(copy)));
            movement->Init(movementType, pathPositions);
        }
    }
    if (PlayerController* player = PlayerController::Instance.Get()) {
        surrenderSource_ = player;
        surrenderToken_ = player->OnPlayerSurrenderEvent.Add(this, [this] { OnPlayerSurrender(); });
    }
}

void ProjectileController::OnDestroy() {
    UnsubscribeFromSurrender();
}

// --- flight ------------------------------------------------------------------------------

void ProjectileController::FixedUpdate() {
    FlyOneStep();
}

void ProjectileController::FlyOneStep() {
    deltaTime = Time::deltaTime();
    ProjectileMovement* flight = movement.Get();
    if (!flight) return;
    flight->MoveProjectile(node(), deltaTime);
    // A bullet that ended in open space, touching nothing solid, is removed; one check per
    // step, so it goes at the later of its arrival and a second after its first step. A solid
    // contact is never undone, so after one no check can remove it and none is queued.
    if (!NotCollisionEntered) return;
    Zorvik::ExecuteAfterTime(*this, kArrivalCheckDelay, [this] {
        ProjectileMovement* m = movement.Get();
        if (NotCollisionEntered && m && m->ReachedToTargetPoint()) scene().Destroy(&node());
    });
}

// --- solid contacts ----------------------------------------------------------------------

void ProjectileController::OnCollisionEnter(Collision& collision) {
    NotCollisionEntered = false;
    switch (movementType) {
        case TrajectoryType::Linear: OnLinearCollision(collision); break;
        case TrajectoryType::Curved: OnCurvedCollision(collision); break;
        case TrajectoryType::Reflective: OnReflectiveCollision(collision); break;
        default: OnLinearCollision(collision); break;  // no shape of its own: a wall stops it
    }
}

bool ProjectileController::IsWall(const Collision& collision) const {
    return (WallsMask & Layers::Bit(collision.layer)) != 0;
}

void ProjectileController::OnLinearCollision(Collision& collision) {
    if (IsWall(collision)) {
        if (ProjectileMovement* flight = movement.Get()) flight->Disable(node());
        RemoveNodeAfter(*this, node(), kRemoveAfterEnd);
        PlayWallSound();
    }
    UnsubscribeFromSurrender();
}

void ProjectileController::OnCurvedCollision(Collision& collision) {
    OnLinearCollision(collision);
}

void ProjectileController::OnReflectiveCollision(Collision&) {
    // A reflective bullet flies its precomputed bounces through every wall contact.
}

void ProjectileController::PlayWallSound() const {
    PlayShotSound(OnHitWall.Get(), pitch, volume);
}

// --- hits ----------------------------------------------------------------------------------

void ProjectileController::OnTriggerEnter(Collider& other) {
    Node& zone = other.node();
    if (AlreadyHit(zone)) return;
    if (StrikeBystander(zone)) {
        VanishInto(zone);
        UnsubscribeFromSurrender();
        return;
    }
    const bool head = targetPart == EnemyParts::Head;
    if (!zone.CompareTag(head ? hitTagsNames.enemyHead : hitTagsNames.enemyBody)) return;
    if (SpendHitOn(zone)) VanishInto(zone);
    ReportHit(zone, head);
}

bool ProjectileController::StrikeBystander(Node& zone) {
    PeopleController* person = zone.GetComponentInParent<PeopleController>();
    if (!person || person->WasHit()) return false;
    cantHitAgain.emplace_back(&zone);
    person->OnShot(movement ? movement->MoveDirection() : Vector3::zero());
    return true;
}

bool ProjectileController::AlreadyHit(const Node& zone) const {
    return std::any_of(cantHitAgain.begin(), cantHitAgain.end(),
                       [&](const Ref<Node>& hit) { return hit.Get() == &zone; });
}

bool ProjectileController::SpendHitOn(Node& zone) {
    cantHitAgain.emplace_back(&zone);
    return --hitCount == 0;
}

void ProjectileController::VanishInto(Node& zone) {
    if (auto* mesh = node().GetComponentInChildren<MeshRenderer>()) mesh->SetEnabled(false);
    if (auto* collider = GetComponent<Collider>()) collider->SetEnabled(false);
    if (ProjectileMovement* flight = movement.Get()) flight->Disable(node());
    // Carried along by the falling body until it is removed.
    node().SetParent(&zone);
    RemoveNodeAfter(*this, node(), kRemoveAfterEnd);
}

void ProjectileController::ReportHit(Node& zone, bool head) {
    const Vector3 direction = movement ? movement->MoveDirection() : Vector3::zero();
    const Vector3 force = direction * HitForce;
    const Vector3 torque = direction * HitTorque;
    if (PlayerController* player = PlayerController::Instance.Get()) {
        if (head)
            player->HeadHitEnemy(&zone, damage, force, torque);
        else
            player->BodyHitEnemy(&zone, damage, force, torque);
    }
    UnsubscribeFromSurrender();
    if (GameUiController* hud = GameUiController::Instance.Get()) hud->UpdateEnemyCountValues();
}

// --- surrender -----------------------------------------------------------------------------

void ProjectileController::OnPlayerSurrender() {
    if (IsDestroyed() || node().IsDestroyed()) return;
    scene().Destroy(&node());
}

void ProjectileController::UnsubscribeFromSurrender() {
    if (surrenderToken_ == 0) return;
    if (PlayerController* player = surrenderSource_.Get()) player->OnPlayerSurrenderEvent.Remove(surrenderToken_);
    surrenderToken_ = 0;
    surrenderSource_ = nullptr;
}

}  // namespace hm
