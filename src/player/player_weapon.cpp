/*
 * Init resolves the configured names to nodes, and DropWeapons later walks that result, so Init
 * has to run for the current player before a drop.
 */
#include "player/player_weapon.hpp"

#include "platform/assets/type_registry.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "services/zorvik.hpp"

namespace hm {

HM_REGISTER_ASSET(PlayerWeapon)

void PlayerWeapon::Init(Node* player) {
    // Rebuilding the whole list drops entries from an earlier level and keeps it as long as
    // WeaponsName, which the shared index relies on.
    weapons.assign(WeaponsName.size(), Ref<Node>());
    for (std::size_t i = 0; i < WeaponsName.size(); ++i) weapons[i] = Zorvik::RecursiveFindChild(player, WeaponsName[i]);
}

void PlayerWeapon::DropWeapons() {
    for (const Ref<Node>& entry : weapons) {
        Node* weapon = entry.Get();
        // A name that matched no node leaves an empty entry.
        if (!weapon) continue;
        weapon->SetParent(nullptr, true);
        DisableColliderIfExists(weapon);
        // A second surrender finds the weapon already loose: it keeps its one body.
        if (weapon->GetComponent<Rigidbody>()) continue;
        weapon->AddComponent<Rigidbody>()->SetMass(kDroppedMass);
    }
}

void PlayerWeapon::DisableColliderIfExists(Node* weapon) {
    if (!weapon) return;
    if (Collider* collider = weapon->GetComponent<Collider>()) collider->SetEnabled(true);
}

}  // namespace hm
