// The guards as shipped: two looks, told apart from the seven characters and the bystander by
// their colours, each with the states the guard drives in its animator, and every character
// findable by a view cone.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "enemy/enemy_animation.hpp"
#include "enemy/enemy_controller.hpp"
#include "platform/anim/animator.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/core/layers.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace hm {
namespace {

// Loads the guard and character prefabs and checks them as plain node trees, with no scene loaded
// and no frame run. Materials reduces a prefab to the set of material paths in its whole tree, and
// the colour test compares those sets; the other two tests read components from the prefab's root
// node. An ASSERT stops a test before a null prefab or component is dereferenced, while a failed
// EXPECT lets the loop go on and report the rest.
const char* const kGuards[] = {"prefabs/enemies/guard.json", "prefabs/enemies/guard_heavy.json"};
const char* const kCharacters[] = {"rio", "eva", "caden", "james", "draconia", "bowi", "thomas"};

// The material files a prefab's meshes are drawn with, view cones and faces (eyes and mouths
// every figure shares) left out.
std::set<std::string> Materials(const Node& root) {
    // A set counts a material used by several meshes once, and lets two prefabs be compared
    // whatever the order of their nodes.
    std::set<std::string> found;
    // The lambda calls itself through this variable, hence a std::function captured by reference.
    std::function<void(const Node&)> walk = [&](const Node& node) {
        // Empty material slots are skipped. The face folder counts just at the start of the path
        // (rfind from 0), view_cone anywhere in it: materials/face/a.json is dropped,
        // materials/b/face/a.json would stay.
        if (const MeshRenderer* r = node.GetComponent<MeshRenderer>())
            for (const Ref<Material>& m : r->materials)
                if (m && m->assetPath().find("view_cone") == std::string::npos && m->assetPath().rfind("materials/face/", 0) != 0)
                    found.insert(m->assetPath());
        for (const Node* child : node.children()) walk(*child);
    };
    walk(root);
    return found;
}

TEST(GuardPrefabs, TwoLooksThatShareNoColourWithTheCharactersOrTheBystander) {
    // No bystander prefab is loaded here, so its clothes enter the set by path.
    std::set<std::string> others = {"materials/bystander_clothes.json"};
    for (const char* name : kCharacters) {
        const Node* character = AssetDatabase::LoadPrefab(std::string("prefabs/characters/") + name + ".json");
        ASSERT_NE(character, nullptr) << name;
        // Weapon materials stay out of the set, so a guard may share one with a character.
        for (const std::string& m : Materials(*character))
            if (m.find("weapon") == std::string::npos) others.insert(m);
    }
    std::set<std::string> looks[2];
    for (int i = 0; i < 2; ++i) {
        const Node* guard = AssetDatabase::LoadPrefab(kGuards[i]);
        ASSERT_NE(guard, nullptr) << kGuards[i];
        looks[i] = Materials(*guard);
        EXPECT_GE(looks[i].size(), 4u) << kGuards[i];
        for (const std::string& m : looks[i]) EXPECT_EQ(others.count(m), 0u) << kGuards[i] << " wears " << m;
    }
    // One differing path is enough; the two looks may overlap.
    EXPECT_NE(looks[0], looks[1]) << "two looks";
}

TEST(GuardPrefabs, TheirAnimatorHoldsTheStatesAndTheParameterTheGuardDrives) {
    for (const char* path : kGuards) {
        const Node* guard = AssetDatabase::LoadPrefab(path);
        ASSERT_NE(guard, nullptr) << path;
        const EnemyController* controller = guard->GetComponent<EnemyController>();
        const Animator* animator = guard->GetComponent<Animator>();
        ASSERT_TRUE(controller && animator && animator->controller) << path;
        ASSERT_TRUE(controller->animation) << path;
        const EnemyAnimation& animation = *controller->animation;
        // State names of all layers are merged, so count below is 0 or 1 even when two layers hold
        // the same name.
        std::set<std::string> states;
        for (const auto& layer : animator->controller->layers)
            for (const auto& state : layer.states) states.insert(state.name);
        // Two names come from the guard's own EnemyAnimation, so renaming a state on one side
        // alone fails here; Idle and Walk are fixed.
        for (const std::string& state : {animation.animatorStats.combatIdleLooking.name, animation.animatorStats.combatIdle.name,
                                         std::string("Idle"), std::string("Walk")})
            EXPECT_EQ(states.count(state), 1u) << path << ": " << state;
        bool walking = false;
        for (const auto& flag : animator->controller->parameters.bools)
            walking |= flag.name == animation.animatorParametres.isWalking.name;
        EXPECT_TRUE(walking) << path;
    }
}

TEST(GuardPrefabs, EveryCharacterCarriesATriggerOnThePlayerLayerForTheViewCones) {
    for (const char* name : kCharacters) {
        const Node* character = AssetDatabase::LoadPrefab(std::string("prefabs/characters/") + name + ".json");
        ASSERT_NE(character, nullptr) << name;
        EXPECT_EQ(character->layer(), Layers::NameToLayer("Player")) << name;
        // Looked up on the same node whose layer was just checked, so a collider on a child would
        // not do.
        const Collider* body = character->GetComponent<Collider>();
        ASSERT_NE(body, nullptr) << name;
        EXPECT_TRUE(body->isTrigger()) << name << ": bullets and the preview pass through it";
    }
}

}  // namespace
}  // namespace hm
