/*
 * Looks up the guard once in Awake, then polls it after each frame's updates until it is tracking,
 * and swaps the cone's material a single time.
 */
#include "enemy/view_cone_alert.hpp"

#include "enemy/enemy_controller.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace hm {

HM_REGISTER_COMPONENT(ViewConeAlert)

void ViewConeAlert::Awake() { guard_ = node().GetComponentInParent<EnemyController>(); }

void ViewConeAlert::LateUpdate() {
    if (alerted_) return;
    const EnemyController* guard = guard_.Get();
    Material* alert = alertMaterial.Get();
    if (!guard || !alert || !guard->isTracking()) return;
    if (MeshRenderer* cone = node().GetComponent<MeshRenderer>()) cone->SetMaterial(alert);
    // Latched even when the node has no MeshRenderer; the alert material is never swapped back
    // here.
    alerted_ = true;
}

}  // namespace hm
