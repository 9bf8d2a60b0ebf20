// PlayerWeapon: finds the weapon nodes inside the character and, when the character
// surrenders, drops them to the ground as loose physical objects.
//
// A settings asset shared by every level; the weapons are found again at every level start
// and, once dropped, stay loose for the rest of the level.
#pragma once

#include <string>
#include <vector>

#include "platform/assets/asset.hpp"
#include "platform/core/node.hpp"

namespace hm {

class PlayerWeapon : public Asset {
    HM_ASSET(PlayerWeapon)
public:
    std::vector<std::string> WeaponsName;  // weapon nodes somewhere below the player node
    float deltayToDropWeapon = 0;          // seconds between the surrender and the drop
    std::vector<Ref<Node>> weapons;        // found at Init, in the order of WeaponsName

    void Fields(FieldVisitor& f) override {
        f("WeaponsName", WeaponsName);
        f("deltayToDropWeapon", deltayToDropWeapon);
        f("weapons", weapons);
    }

    float DelayToDropWeapon() const { return deltayToDropWeapon; }

    // Entry i becomes the first node named WeaponsName[i] below the player, or none.
    void Init(Node* player);
    // Detaches every weapon (keeping its world pose), switches its collider on and gives it a
    // rigid body of mass 10, so it falls and lies loose. Weapons already loose stay as they are.
    void DropWeapons();
    // Switches the weapon's collider on (the drop needs it solid); nothing without one.
    void DisableColliderIfExists(Node* weapon);

    static constexpr float kDroppedMass = 10;
};

}  // namespace hm
