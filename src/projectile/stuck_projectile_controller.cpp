#include "projectile/stuck_projectile_controller.hpp"

#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace hm {

void StuckProjectileController::Fields(FieldVisitor& f) {
    ProjectileController::Fields(f);
    f("distableMovement", distableMovement);
}

void StuckProjectileController::FixedUpdate() {
    if (!distableMovement) FlyOneStep();
}

void StuckProjectileController::OnReflectiveCollision(Collision&) {
    // As for the ordinary bullet: the bounces are flown through every contact.
}

void StuckProjectileController::StickInWall() {
    distableMovement = true;
    if (ProjectileMovement* flight = movement.Get()) flight->Stop(node());
    // Stop hides the mesh; a stuck projectile stays visible in the wall.
    if (auto* mesh = node().GetComponentInChildren<MeshRenderer>()) mesh->SetEnabled(true);
    if (auto* body = node().GetComponentInChildren<Rigidbody>()) body->SetKinematic(true);
    if (auto* collider = node().GetComponentInChildren<Collider>()) collider->SetEnabled(false);
    UnsubscribeFromSurrender();
}

void StuckProjectileController::HitCountedZone(Node& zone) {
    if (SpendHitOn(zone)) StickIn(zone);
    ReportHit(zone, /*head=*/true);
}

void StuckProjectileController::StickIn(Node& zone) {
    distableMovement = true;
    // Stays in the body, visible, and falls with it.
    node().SetParent(&zone);
    if (auto* body = GetComponent<Rigidbody>()) body->SetKinematic(true);
    if (auto* collider = node().GetComponentInChildren<Collider>()) collider->SetEnabled(false);
}

void StuckProjectileController::HitZoneTagged(Node& zone, const std::string& countedTag) {
    if (AlreadyHit(zone)) return;
    if (StrikeBystander(zone)) {
        StickIn(zone);
        UnsubscribeFromSurrender();
        return;
    }
    if (zone.CompareTag(countedTag)) HitCountedZone(zone);
}

}  // namespace hm
