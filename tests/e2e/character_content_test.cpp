// The seven playable characters as shipped: each prefab is a player node named after its
// character with what the player controller drives, and the settings it points at agree with
// the animator and the character's own nodes.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "enemy/enemy_ui_manager.hpp"
#include "enemy/people_ui_manager.hpp"
#include "enemy/player_ui_manager.hpp"
#include "platform/anim/animator.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/text.hpp"
#include "player/player_animation.hpp"
#include "player/player_controller.hpp"
#include "player/player_shooting.hpp"
#include "player/player_weapon.hpp"
#include "projectile/bowi_projectile_controller.hpp"
#include "projectile/projectile_controller.hpp"
#include "projectile/thomas_projectile_controller.hpp"

namespace hm {
namespace {

// Spelled as the root nodes are named; file paths use the lower-case form. The names also become
// test name suffixes, so each must be unique and hold only letters, digits or underscores.
const std::vector<std::string> kCharacters = {"Rio", "Eva", "Caden", "James", "Draconia", "Bowi", "Thomas"};

// Turns a character's name into its file name part, as "Rio" into "rio". The inner cast keeps
// std::tolower's argument in its valid range, since a plain char may be negative.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The parameter is a character's name, so each TEST_P on this fixture runs once for each entry of
// kCharacters.
class CharacterPrefab : public ::testing::TestWithParam<std::string> {};

// Follows the references the player controller holds. Those to nodes inside the character must
// stay within this prefab's own tree, while movement and trajectory need only be set. ASSERT
// guards each pointer that later lines go through, and EXPECT lets the remaining checks report
// together.
TEST_P(CharacterPrefab, IsAPlayerNodeNamedAfterItsCharacterWithEverythingThePlayerDrives) {
    const std::string& name = GetParam();
    Node* root = AssetDatabase::LoadPrefab("prefabs/characters/" + Lower(name) + ".json");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), name) << "the profile selects characters by node name";
    EXPECT_EQ(root->tag(), "Player");

    PlayerController* player = root->GetComponent<PlayerController>();
    ASSERT_NE(player, nullptr);
    // An empty list would let the loop below pass without checking a single bone.
    ASSERT_FALSE(player->bones.empty());
    for (const Ref<Node>& bone : player->bones) {
        ASSERT_TRUE(bone);
        EXPECT_TRUE(bone->IsChildOf(root));
    }
    ASSERT_TRUE(player->shootPoint);
    EXPECT_TRUE(player->shootPoint->IsChildOf(root));
    ASSERT_TRUE(player->lineRenderer);
    EXPECT_TRUE(player->lineRenderer->node().IsChildOf(root));
    EXPECT_TRUE(player->lineRenderer->useWorldSpace) << "the shot flies through the preview's world points";
    ASSERT_TRUE(player->SoundZone);
    EXPECT_TRUE(player->SoundZone->IsChildOf(root));
    EXPECT_TRUE(player->movement);
    EXPECT_TRUE(player->trajectory);

    Animator* animator = root->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->controller);
    // These bones are looked up by exact name, so renaming one in the prefab fails here.
    for (const char* bone : {"Hips", "Spine", "Chest", "Head", "RightArm", "RightForeArm"})
        EXPECT_NE(root->RecursiveFindChild(bone), nullptr) << bone << " is posed by the clips";
}

// Ties two files together by text: the settings name the weapons, and the prefab must hold a node
// of each name. Renaming a weapon therefore means changing both.
TEST_P(CharacterPrefab, EveryWeaponNameOfItsSettingsIsANodeBelowThePlayer) {
    const std::string low = Lower(GetParam());
    Node* root = AssetDatabase::LoadPrefab("prefabs/characters/" + low + ".json");
    ASSERT_NE(root, nullptr);
    auto* weapon = AssetDatabase::Load<PlayerWeapon>("settings/characters/" + low + "_weapon.json");
    ASSERT_NE(weapon, nullptr);
    ASSERT_FALSE(weapon->WeaponsName.empty());
    for (const std::string& weaponName : weapon->WeaponsName)
        EXPECT_NE(root->RecursiveFindChild(weaponName), nullptr) << weaponName;
    EXPECT_GT(weapon->DelayToDropWeapon(), 0);
}

TEST_P(CharacterPrefab, ShootsItsOwnKindOfProjectile) {
    const std::string& name = GetParam();
    Node* root = AssetDatabase::LoadPrefab("prefabs/characters/" + Lower(name) + ".json");
    ASSERT_NE(root, nullptr);
    PlayerShooting* shooting = root->GetComponent<PlayerController>()->shooting.Get();
    ASSERT_NE(shooting, nullptr);
    ASSERT_TRUE(shooting->ProjectileTemplate);
    // The lookup uses the base type, yet for Bowi and Thomas it has to yield their derived
    // controllers; the type name compared below tells them apart.
    ProjectileController* bullet = shooting->ProjectileTemplate->GetComponent<ProjectileController>();
    ASSERT_NE(bullet, nullptr);
    // Two characters have a controller of their own and the others use the base one, so a new
    // character with a special projectile needs a branch here.
    const std::string expected = name == "Bowi"     ? BowiProjectileController::kTypeName
                                 : name == "Thomas" ? ThomasProjectileController::kTypeName
                                                    : ProjectileController::kTypeName;
    // Compares the characters of the two names; comparing the pointers would only compare
    // addresses.
    EXPECT_STREQ(bullet->TypeName(), expected.c_str());
    EXPECT_TRUE(bullet->movement);
    EXPECT_NE(bullet->WallsMask, 0u);
    EXPECT_TRUE(shooting->shootAudio);
}

// The last argument names each case after its character instead of its index, so a failure reads
// as ".../Rio" and not ".../0".
INSTANTIATE_TEST_SUITE_P(Shipped, CharacterPrefab, ::testing::ValuesIn(kCharacters),
                         [](const ::testing::TestParamInfo<std::string>& testCase) { return testCase.param; });

// A character is told apart by its weapon too: each weapon is built of several primitives, and
// no two weapons are built alike.
TEST(CharacterWeapons, EachCharacterCarriesAWeaponOfItsOwnShape) {
    // Each weapon becomes one list of whole numbers, and the set finds two equal lists. The order
    // of the parts counts, because the lists are compared element by element.
    std::set<std::vector<long>> shapes;
    for (const std::string& name : kCharacters) {
        const std::string low = Lower(name);
        Node* root = AssetDatabase::LoadPrefab("prefabs/characters/" + low + ".json");
        ASSERT_NE(root, nullptr) << name;
        auto* weapon = AssetDatabase::Load<PlayerWeapon>("settings/characters/" + low + "_weapon.json");
        ASSERT_TRUE(weapon && !weapon->WeaponsName.empty()) << name;
        // Only the first weapon of the settings is compared.
        const Node* held = root->RecursiveFindChild(weapon->WeaponsName.front());
        ASSERT_NE(held, nullptr) << name;
        std::vector<long> shape;
        for (const MeshFilter* part : held->GetComponentsInChildren<MeshFilter>(true)) {
            // Each part adds ten numbers: its primitive, then three each for position, scale and
            // angles.
            shape.push_back(static_cast<long>(part->primitive));
            const Node& node = part->node();
            // Values are kept in rounded hundredths, so 0.25 and 0.254 both become 25. Tiny
            // differences therefore do not make two weapons count as different.
            for (Vector3 v : {node.localPosition(), node.localScale(), node.localEulerAngles()})
                for (float c : {v.x, v.y, v.z}) shape.push_back(std::lround(c * 100));
        }
        // With ten numbers a part, 20 means at least two parts.
        EXPECT_GE(shape.size(), 2 * 10u) << name << "'s weapon is more than one box";
        // insert reports false in second when an equal list is already there, that is, when an
        // earlier character's weapon has the same shape.
        EXPECT_TRUE(shapes.insert(shape).second) << name << "'s weapon looks like another's";
    }
}

// The settings refer to parameters and states by name, so each name is looked up in the compiled
// controller. A negative index means the name was not found.
TEST(CharacterSettings, TheAnimationNamesAllExistInThePlayersAnimator) {
    auto* animation = AssetDatabase::Load<PlayerAnimation>("settings/player_animation.json");
    ASSERT_NE(animation, nullptr);
    auto* controller = AssetDatabase::Load<AnimatorController>("animators/player.json");
    ASSERT_NE(controller, nullptr);
    std::shared_ptr<const CompiledController> c = controller->Compiled();
    const auto& p = animation->AnimatorParametresNames;
    for (const auto* parameter : {&p.isAiming, &p.isRunning, &p.isSurendered}) {
        EXPECT_GE(c->FindBool(parameter->name), 0) << parameter->name;
        EXPECT_FALSE(parameter->value) << "every character starts neither aiming, running nor surrendered";
    }
    const auto& s = animation->AnimatorStatesNames;
    // A state may sit on any layer, so one layer that knows the name is enough.
    for (const auto* state : {&s.shootState, &s.runState, &s.aim_to_surrender}) {
        bool found = false;
        for (const auto& layer : c->layers) found = found || layer.FindState(state->name) >= 0;
        EXPECT_TRUE(found) << state->name;
    }
    // The loop above would accept the shot on any layer; this pins it to the second one. at()
    // throws if there are fewer than two layers, which fails the test instead of reading past the
    // end.
    EXPECT_GE(c->layers.at(1).FindState(s.shootState.name), 0) << "the shot plays on layer 1";
    ASSERT_FALSE(animation->adjustableStates.states.empty());
    for (const auto& speed : animation->adjustableStates.states) EXPECT_GE(c->FindFloat(speed.name), 0) << speed.name;
}

TEST(FloatingTextSettings, EachManagerPopsWorldSpacePanelsThatHoldAText) {
    // Held through the base type so that one loop checks the settings the three managers share. A
    // file that does not load gives null, which the loop asserts against.
    const std::vector<FloatingTextManager*> managers = {
        AssetDatabase::Load<PlayerUiManager>("settings/player_ui_manager.json"),
        AssetDatabase::Load<EnemyUiManager>("settings/enemy_ui_manager.json"),
        AssetDatabase::Load<PeopleUiManager>("settings/people_ui_manager.json")};
    for (FloatingTextManager* manager : managers) {
        ASSERT_NE(manager, nullptr);
        EXPECT_GT(manager->TransitionTime, 0);
        for (const Ref<Node>& panel : {manager->PositiveCanvas, manager->NegativeCanvas}) {
            ASSERT_TRUE(panel) << manager->assetPath();
            const Canvas* canvas = panel->GetComponent<Canvas>();
            ASSERT_NE(canvas, nullptr);
            EXPECT_EQ(canvas->renderMode, RenderMode::WorldSpace);
            // The text may sit below the panel's root, so the search covers its children.
            EXPECT_NE(panel->GetComponentInChildren<ui::Text>(), nullptr);
        }
    }
    // Loaded by its own type, since the list above holds only base pointers.
    EXPECT_FLOAT_EQ(AssetDatabase::Load<PeopleUiManager>("settings/people_ui_manager.json")->timeToDisplayHelp, 1);
}

}  // namespace
}  // namespace hm
