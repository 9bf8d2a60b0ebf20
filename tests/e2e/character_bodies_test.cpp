// What a shot meets and how fast things move, held still while the characters' looks change:
// every character's, guard's, bystander's, dummy's and bullet's bones, hit zones, colliders,
// eyes and shoot points (their place, layer, tag and every non-drawing component), and the
// settings that give speeds, paths and timings, compared with the record in
// fixtures/character_bodies.json. The stored level proofs replay these exact bodies, so a
// difference here is a change of gameplay, not of looks.
//
// What counts as looks and is left out: a node that carries a mesh (or groups only such nodes)
// and the mesh's own components, and the aim line's width and colours. Anything else a prefab
// holds is recorded, so a new collider, bone or zone shows up as a difference too.
//
// After a deliberate change of gameplay, write the record again with
// HARROWMARK_RECORD_BODIES=1 ./harrowmark_tests --gtest_filter='CharacterBodies.*'
// and say why in the commit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/anim/animator.hpp"
#include "platform/app/scene_dump.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/core/node.hpp"

namespace hm {
namespace {

const std::string kRecord = std::string(HARROWMARK_TEST_DIR) + "/e2e/fixtures/character_bodies.json";

const std::vector<std::string> kPrefabs = {
    "prefabs/characters/rio.json",      "prefabs/characters/eva.json",         "prefabs/characters/caden.json",
    "prefabs/characters/james.json",    "prefabs/characters/draconia.json",    "prefabs/characters/bowi.json",
    "prefabs/characters/thomas.json",   "prefabs/enemies/guard.json",          "prefabs/enemies/guard_heavy.json",
    "prefabs/level/bystander.json",     "prefabs/level/target_dummy.json",     "prefabs/projectiles/rio_projectile.json",
    "prefabs/projectiles/eva_projectile.json",      "prefabs/projectiles/caden_projectile.json",
    "prefabs/projectiles/james_projectile.json",    "prefabs/projectiles/draconia_projectile.json",
    "prefabs/projectiles/bowi_projectile.json",     "prefabs/projectiles/thomas_projectile.json",
};

// Speeds, paths, timings, health and sight: read as the files hold them.
const std::vector<std::string> kSettings = {
    "settings/player_movement.json",        "settings/player_aim_trajectory.json",
    "settings/player_animation.json",       "settings/projectile_movement.json",
    "settings/enemies/guard_animation.json", "settings/enemies/guard_effects.json",
    "settings/enemies/guard_field_of_view.json", "settings/enemies/guard_health.json",
    "settings/enemies/guard_movement.json", "settings/enemies/guard_movement_runner.json",
    "animators/enemy.json",                 "animators/player.json",
    "animators/humanoid_clips.json",        "animators/training_guide.json",
    "animators/training_guide_clips.json",
};
const char* const kCharacterSettings[] = {"aiming", "shooting", "weapon"};
const char* const kCharacters[] = {"rio", "eva", "caden", "james", "draconia", "bowi", "thomas"};

Json ReadAssetFile(const std::string& path) {
    std::ifstream in(AssetDatabase::FullPath(path));
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    std::optional<Json> json = ParseJson(text.str(), error);
    return json ? *json : Json(error.empty() ? "missing" : error);
}

// Components that draw, or only read the game to place what is drawn (the aim markers read
// the preview's points, the thud reads the fallen body's speed).
bool IsDrawingComponent(const Json& component) {
    const std::string type = component.value("component", "");
    return type == "MeshFilter" || type == "MeshRenderer" || type == "RingMesh" || type == "AimMarkers" ||
           type == "BodyThud";
}

// A node that only draws: it carries a mesh, or groups nodes that only draw, and nothing else,
// and is not a bone the animation poses.
bool OnlyDraws(const Json& node, const std::set<std::string>& bones) {
    if (bones.count(node.value("name", ""))) return false;
    bool mesh = false;
    for (const Json& component : node.value("components", Json::array())) {
        if (!IsDrawingComponent(component)) return false;
        mesh = true;
    }
    const Json children = node.value("children", Json::array());
    for (const Json& child : children)
        if (!OnlyDraws(child, bones)) return false;
    return mesh || !children.empty();
}

// The aim line's look may change; where its points live may not.
Json WithoutLooks(const Json& component) {
    if (component.value("component", "") != "LineRenderer") return component;
    return Json{{"component", "LineRenderer"}, {"useWorldSpace", component.value("useWorldSpace", false)}};
}

void RecordNode(const Json& node, const std::set<std::string>& bones, Json& out) {
    if (OnlyDraws(node, bones)) return;
    Json entry;
    for (const char* key : {"layer", "tag", "active", "position", "rotation", "scale", "worldPosition"})
        if (node.contains(key)) entry[key] = node[key];
    Json components = Json::array();
    for (const Json& component : node.value("components", Json::array()))
        if (!IsDrawingComponent(component)) components.push_back(WithoutLooks(component));
    entry["components"] = components;
    out[node.value("path", node.value("name", ""))] = entry;
    for (const Json& child : node.value("children", Json::array())) RecordNode(child, bones, out);
}


// The bones the characters' animation clips pose, by name.
std::set<std::string> AnimatedBones() {
    std::set<std::string> bones;
    const Json clips = ReadAssetFile("animators/humanoid_clips.json");
    for (const Json& clip : clips.value("clips", Json::array()))
        for (const Json& bone : clip.value("bones", Json::array()))
            if (bone.contains("bone") && bone["bone"].is_string()) bones.insert(bone["bone"].get<std::string>());
    return bones;
}

Json CurrentBodies() {
    const std::set<std::string> bones = AnimatedBones();
    Json record;
    for (const std::string& path : kPrefabs) {
        const Node* root = AssetDatabase::LoadPrefab(path);
        Json nodes = Json::object();
        // Only an animated figure has bones; a bystander's "Head" is just a part.
        if (root) RecordNode(DumpNode(*root), root->GetComponent<Animator>() ? bones : std::set<std::string>{}, nodes);
        record["prefabs"][path] = root ? nodes : Json("missing");
    }
    std::vector<std::string> settings = kSettings;
    for (const char* character : kCharacters)
        for (const char* kind : kCharacterSettings)
            settings.push_back(std::string("settings/characters/") + character + "_" + kind + ".json");
    for (const std::string& path : settings) record["settings"][path] = ReadAssetFile(path);
    return record;
}

// Numbers written and read back as text may differ in their last bits.
bool Same(const Json& a, const Json& b) {
    if (a.is_number() && b.is_number()) return std::fabs(a.get<double>() - b.get<double>()) <= 1e-5;
    if (a.type() != b.type() || a.size() != b.size()) return false;
    if (a.is_object()) {
        for (auto it = a.begin(); it != a.end(); ++it)
            if (!b.contains(it.key()) || !Same(it.value(), b[it.key()])) return false;
        return true;
    }
    if (a.is_array()) {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!Same(a[i], b[i])) return false;
        return true;
    }
    return a == b;
}

// One line per differing entry: prefab and node path, or settings file.
void ExpectSameEntries(const Json& recorded, const Json& now, const std::string& what) {
    for (auto it = recorded.begin(); it != recorded.end(); ++it) {
        if (!now.contains(it.key())) {
            ADD_FAILURE() << what << " " << it.key() << " is gone (recorded: " << it.value().dump() << ")";
            continue;
        }
        EXPECT_TRUE(Same(it.value(), now[it.key()]))
            << what << " " << it.key() << "\n  recorded: " << it.value().dump() << "\n  now:      " << now[it.key()].dump();
    }
    for (auto it = now.begin(); it != now.end(); ++it)
        EXPECT_TRUE(recorded.contains(it.key())) << what << " " << it.key() << " is new: " << it.value().dump();
}

TEST(CharacterBodies, BonesZonesCollidersEyesAndSpeedsAreTheRecordedOnes) {
    const Json now = CurrentBodies();
    if (std::getenv("HARROWMARK_RECORD_BODIES")) {
        std::ofstream(kRecord) << now.dump(1) << "\n";
        GTEST_SKIP() << "wrote " << kRecord;
    }
    const Json recorded = ReadAssetFile(kRecord);
    ASSERT_TRUE(recorded.is_object()) << kRecord << ": " << recorded.dump();
    ASSERT_TRUE(recorded.contains("prefabs") && recorded.contains("settings"));
    for (const std::string& path : kPrefabs) {
        ASSERT_TRUE(recorded["prefabs"].contains(path)) << path << " has no record";
        ASSERT_TRUE(now["prefabs"][path].is_object()) << path << " does not load";
        ExpectSameEntries(recorded["prefabs"][path], now["prefabs"][path], path);
    }
    ExpectSameEntries(recorded["settings"], now["settings"], "settings");
}

// The record is only worth something if it holds what a shot meets.
TEST(CharacterBodies, TheRecordHoldsEveryHitZoneEyeAndShootPoint) {
    const Json recorded = ReadAssetFile(kRecord);
    ASSERT_TRUE(recorded.is_object());
    const Json& guard = recorded["prefabs"]["prefabs/enemies/guard.json"];
    for (const char* path : {"Guard/Hips/Spine/Chest/Head/HeadZone", "Guard/Hips/Spine/Chest/BodyZone", "Guard/ViewCone/Eye",
                             "Guard/Hips/Spine/Chest/Head"})
        EXPECT_TRUE(guard.contains(path)) << path;
    EXPECT_EQ(guard["Guard/Hips/Spine/Chest/Head/HeadZone"].value("tag", ""), "enemy_head");
    const Json& rio = recorded["prefabs"]["prefabs/characters/rio.json"];
    EXPECT_TRUE(rio.contains("Rio/Hips/Spine/Chest/RightArm/RightForeArm/RightHand/Pistol/ShootPoint"));
    EXPECT_TRUE(rio.contains("Rio/Hips/LeftUpLeg/LeftLeg")) << "bones are bodies";
    EXPECT_FALSE(rio.contains("Rio/Hips/Spine/Chest/Head/HeadMesh")) << "meshes are looks";
}

// The rule that tells looks from bodies, on a tiny tree.
TEST(CharacterBodies, MeshesAndTheirGroupsAreLooksEverythingElseIsBody) {
    const Json mesh = {{"name", "M"}, {"components", {{{"component", "MeshFilter"}}, {{"component", "MeshRenderer"}}}}};
    const Json group = {{"name", "G"}, {"children", {mesh, mesh}}};
    const Json point = {{"name", "ShootPoint"}};
    const Json zone = {{"name", "Z"}, {"components", {{{"component", "MeshRenderer"}}, {{"component", "SphereCollider"}}}}};
    const Json groupWithPoint = {{"name", "W"}, {"children", {mesh, point}}};
    const std::set<std::string> bones = {"LeftArm"};
    const Json bone = {{"name", "LeftArm"}, {"children", {mesh}}};
    EXPECT_TRUE(OnlyDraws(mesh, bones));
    EXPECT_TRUE(OnlyDraws(group, bones));
    EXPECT_FALSE(OnlyDraws(point, bones)) << "an empty node is a place a game reads";
    EXPECT_FALSE(OnlyDraws(zone, bones));
    EXPECT_FALSE(OnlyDraws(groupWithPoint, bones));
    EXPECT_FALSE(OnlyDraws(bone, bones)) << "the animation poses it";
}

}  // namespace
}  // namespace hm
