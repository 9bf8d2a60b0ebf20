// The level checker refuses a level that cannot work with one line per problem naming the
// node, and passes a sound one without a word. Each broken level below is a tiny sound level
// with one thing taken away or changed.
#include "level_tools/level_validator.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/assets/json_fields.hpp"
#include "platform/assets/scene_loader.hpp"

namespace hm {
namespace {

constexpr const char* kCharacters[] = {"Rio", "Eva", "Caden", "James", "Draconia", "Bowi", "Thomas"};

Json Player(const std::string& name) {
    return Json{{"name", name},
                {"components", Json::array({Json{{"component", "PlayerController"},
                                                  {"positions", {"Level/Positions/P1", "Level/Positions/P2"}},
                                                  {"trajectory", "@settings/player_aim_trajectory.json"}}})}};
}

// One position with one patrolling guard to clear, the empty last one, a guard, the seven characters, the
// ground and a camera looking down on the first position.
Json SoundLevel() {
    Json level = Json::parse(R"({"name": "Tiny", "nodes": [
      {"name": "Level", "components": [{"component": "GameManager",
          "levelSettings": {"RemainingBullets": 3, "Score": 0, "threeStarsScore": 200, "twoStarsScore": 150},
          "scoreList": {"Shoot": 10, "KillEnemy": 100, "RemainingBullet": 50, "EnemyTracking": 20}}],
       "children": [
        {"name": "Positions", "components": [{"component": "PositionsManager", "positions": "Level/Positions/Routes"}],
         "children": [
          {"name": "Routes"},
          {"name": "P1", "components": [{"component": "PlayerPositions", "EnemyCount": 1}], "children": [
            {"name": "CoverPoint"}, {"name": "AimPoint", "position": [1, 0, 0]},
            {"name": "Waypoints", "position": [0, 0, 2]},
            {"name": "Crate", "layer": "Obstacle", "position": [0, 0.5, 0.8],
             "components": [{"component": "BoxCollider", "size": [1.2, 1, 0.5]}]}]},
          {"name": "P2", "position": [0, 0, 4], "components": [{"component": "PlayerPositions", "EnemyCount": 0}],
           "children": [{"name": "CoverPoint"}, {"name": "AimPoint"}]}]},
        {"name": "Hud", "components": [{"component": "GameUiController"}]},
        {"name": "Time", "components": [{"component": "TimeManager"}]},
        {"name": "Ground", "layer": "Ground", "position": [0, -0.5, 4],
         "components": [{"component": "BoxCollider", "size": [20, 1, 30]}]}]},
      {"name": "Main Camera", "tag": "MainCamera", "position": [0.5, 8, -6], "rotation": [45, 0, 0],
       "components": [{"component": "Camera", "fieldOfView": 60}]},
      {"name": "Guard", "position": [0, 0, 8], "components": [{"component": "EnemyController",
          "positions": ["Guard/Positions/P0", "Guard/Positions/P1"], "positionsOrder": [0, 1],
          "trackingPositions": ["Guard/TrackingPositions/T0"], "trackingPositionsOrder": [0],
          "health": "@settings/enemies/guard_health.json"}],
       "children": [{"name": "Positions", "children": [{"name": "P0"}, {"name": "P1", "position": [2, 0, 0]}]},
                    {"name": "Head", "tag": "enemy_head", "position": [0, 1.7, 0],
                     "components": [{"component": "SphereCollider", "isTrigger": true, "radius": 0.15}]},
                    {"name": "TrackingPositions", "children": [{"name": "T0", "position": [0, 0, -2]}]}]}]})");
    for (const char* name : kCharacters) level["nodes"].push_back(Player(name));
    return level;
}

std::vector<std::string> Lines(const Json& level) {
    SceneLoadResult loaded = LoadSceneJson(level, "tiny.json");
    EXPECT_TRUE(loaded.scene) << loaded.error;
    std::vector<std::string> lines;
    if (!loaded.scene) return lines;
    for (const LevelProblem& p : ValidateLevel(*loaded.scene)) lines.push_back(p.Line("tiny.json"));
    return lines;
}

// Removes the entries [from, to) of an array.
void Erase(Json& array, std::size_t from, std::size_t to) { array.erase(array.begin() + from, array.begin() + to); }

Json& Node(Json& level, const std::string& pointer) { return level[Json::json_pointer(pointer)]; }

// A wall (a box collider on the Obstacle layer standing on the ground) below the level node.
void AddWall(Json& level, const std::string& name, float x, float z, float width, float depth) {
    Node(level, "/nodes/0/children")
        .push_back({{"name", name},
                    {"layer", "Obstacle"},
                    {"position", {x, 1.3, z}},
                    {"components", Json::array({Json{{"component", "BoxCollider"}, {"size", {width, 2.6, depth}}}})}});
}

// A mirror wall as the kits build it: the collider on the root, the pane a child showing the mirror.
Json Mirror() {
    return Json::parse(R"({"name": "Mirror", "layer": "Reflective", "position": [-5, 0, 4],
        "components": [{"component": "BoxCollider", "center": [0, 1.5, 0], "size": [4, 3, 0.3]}],
        "children": [{"name": "Pane", "position": [0, 1.5, 0],
                      "components": [{"component": "MeshRenderer", "materials": ["@materials/mirror.json"]}]}]})");
}

// /nodes/0 is the level, its child 0 the positions holder with Routes, P1 and P2.
constexpr const char* kP1 = "/nodes/0/children/0/children/1";
constexpr const char* kP2 = "/nodes/0/children/0/children/2";

struct BrokenLevel {
    const char* name;
    std::function<void(Json&)> breakIt;
    std::vector<std::string> lines;
};

class BrokenLevels : public ::testing::TestWithParam<BrokenLevel> {};

TEST(LevelValidator, ASoundLevelHasNoProblem) { EXPECT_EQ(Lines(SoundLevel()), std::vector<std::string>{}); }

TEST_P(BrokenLevels, GivesItsLine) {
    Json level = SoundLevel();
    GetParam().breakIt(level);
    EXPECT_EQ(Lines(level), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    LevelValidator, BrokenLevels,
    ::testing::Values(
        BrokenLevel{"NoPlayerPositions",
                    [](Json& l) {
                        for (std::size_t i = 3; i < l["nodes"].size(); ++i)
                            l["nodes"][i]["components"][0]["positions"] = Json::array();
                    },
                    {"tiny.json: node \"Rio\" component \"PlayerController\" field \"positions\": no player positions"}},
        BrokenLevel{"NoPlayerAtAll",
                    [](Json& l) {
                        Erase(l["nodes"], 3, l["nodes"].size());           // the players
                        Erase(Node(l, "/nodes/0/children/0")["children"], 1, 3);  // and the positions
                    },
                    {"tiny.json: no player positions",
                     "tiny.json: no player node: a level needs one PlayerController per character"}},
        BrokenLevel{"OnePositionOnly",
                    [](Json& l) {
                        for (std::size_t i = 3; i < l["nodes"].size(); ++i)
                            l["nodes"][i]["components"][0]["positions"] = Json::array({"Level/Positions/P2"});
                    },
                    {"tiny.json: node \"Rio\" component \"PlayerController\" field \"positions\": one position; a level "
                     "needs one to shoot from and the empty last one"}},
        BrokenLevel{"PositionWithoutCover",
                    [](Json& l) { Node(l, kP1)["children"].erase(0); },
                    {"tiny.json: node \"Level/Positions/P1\": no cover point: no child \"CoverPoint\" and none assigned"}},
        BrokenLevel{"PositionWithoutAimPoint",
                    [](Json& l) { Node(l, kP2)["children"].erase(1); },
                    {"tiny.json: node \"Level/Positions/P2\": no aim point: no child \"AimPoint\" and none assigned"}},
        BrokenLevel{"LastPositionWithGuards",
                    [](Json& l) {
                        Node(l, kP2)["components"][0]["EnemyCount"] = 1;
                        l["nodes"].push_back({{"name", "Guard2"}, {"components", {{{"component", "TrainingDummy"}}}}});
                    },
                    {"tiny.json: node \"Level/Positions/P2\" component \"PlayerPositions\" field \"EnemyCount\": the "
                     "last position must hold no guards, it holds 1"}},
        BrokenLevel{"PositionWithNothingToHideBehind",
                    [](Json& l) { Node(l, kP1)["children"].erase(3); },
                    {"tiny.json: node \"Level/Positions/P1\": nothing to hide behind within 1.5 m of its cover point (no "
                     "collider on the Obstacle or Reflective layer)"}},
        BrokenLevel{"AimPointInsideAWall",
                    [](Json& l) { Node(l, kP1)["children"][1]["position"] = Json::array({0.3, 0, 0.8}); },
                    {"tiny.json: node \"Level/Positions/P1\": its \"AimPoint\" stands inside "
                     "\"Level/Positions/P1/Crate\""}},
        BrokenLevel{"PositionWithNoGuardToClear",
                    [](Json& l) { Node(l, kP1)["components"][0]["EnemyCount"] = 0; },
                    {"tiny.json: node \"Level/Positions/P1\" component \"PlayerPositions\" field \"EnemyCount\": 0 guards, "
                     "so the player never leaves this position (only the last one is empty)"}},
        BrokenLevel{"PositionWithoutWaypoints",
                    [](Json& l) { Node(l, kP1)["children"].erase(2); },
                    {"tiny.json: node \"Level/Positions/P1\": no waypoints to the next position: no active child "
                     "\"Waypoints\" and none assigned"}},
        BrokenLevel{"MoreGuardsWantedThanTheLevelHolds",
                    [](Json& l) { Node(l, kP1)["components"][0]["EnemyCount"] = 2; },
                    {"tiny.json: the positions wait for 2 guards but the level holds 1"}},
        BrokenLevel{"GuardOrderOutsideItsWaypoints",
                    [](Json& l) { Node(l, "/nodes/2/components/0/positionsOrder") = Json::array({0, 2}); },
                    {"tiny.json: node \"Guard\" component \"EnemyController\" field \"positionsOrder[1]\": 2 is not an "
                     "index of \"positions\", which holds 2 waypoints"}},
        BrokenLevel{"GuardTrackingOrderBelowZero",
                    [](Json& l) { Node(l, "/nodes/2/components/0/trackingPositionsOrder") = Json::array({-1}); },
                    {"tiny.json: node \"Guard\" component \"EnemyController\" field \"trackingPositionsOrder[0]\": -1 is "
                     "not an index of \"trackingPositions\", which holds 1 waypoint"}},
        BrokenLevel{"GuardWaypointThatDoesNotExist",
                    [](Json& l) { Node(l, "/nodes/2/components/0/positions/1") = ""; },
                    {"tiny.json: node \"Guard\" component \"EnemyController\" field \"positions[1]\": the waypoint does "
                     "not exist"}},
        BrokenLevel{"GuardWaypointOutsideItsHolder",
                    [](Json& l) {
                        Node(l, "/nodes/2/components/0/trackingPositions") = Json::array({"Level/Positions/Routes"});
                    },
                    {"tiny.json: node \"Guard\" component \"EnemyController\" field \"trackingPositions[0]\": "
                     "\"Level/Positions/Routes\" is not under the guard's \"TrackingPositions\" node"}},
        BrokenLevel{"GuardThatCanNeverDie",
                    [](Json& l) { Node(l, "/nodes/2/components/0/health") = ""; },
                    {"tiny.json: node \"Guard\" component \"EnemyController\" field \"health\": no health settings, so "
                     "the guard can never die"}},
        BrokenLevel{"GuardWithoutAHeadZone",
                    [](Json& l) { Node(l, "/nodes/2/children/1/tag") = "Untagged"; },
                    {"tiny.json: node \"Guard\": no head zone (a collider tagged \"enemy_head\"): shots cannot kill it"}},
        BrokenLevel{"GuardInsideAContainer",
                    [](Json& l) { AddWall(l, "Container", 1, 8, 6, 2.4f); },
                    {"tiny.json: node \"Guard\": stands inside \"Level/Container\"",
                     "tiny.json: node \"Guard\" component \"EnemyController\" field \"positionsOrder[0]\": the walk "
                     "from (0.0, 8.0) to \"Guard/Positions/P0\" runs into \"Level/Container\"",
                     "tiny.json: node \"Guard\" component \"EnemyController\" field \"positionsOrder[1]\": the walk "
                     "from (0.0, 8.0) to \"Guard/Positions/P1\" runs into \"Level/Container\"",
                     "tiny.json: node \"Guard\" component \"EnemyController\" field \"positionsOrder[0]\": the walk "
                     "from (2.0, 8.0) to \"Guard/Positions/P0\" runs into \"Level/Container\"",
                     "tiny.json: node \"Level/Positions/P1\": no shot from its \"AimPoint\" reaches a guard: the player "
                     "can never leave it",
                     "tiny.json: node \"Guard\": no shot from any position reaches its head, along its patrol: it can "
                     "never be killed"}},
        BrokenLevel{"GuardBoxedInByFourContainers",
                    [](Json& l) {
                        AddWall(l, "North", 1, 10.5f, 6, 0.4f);
                        AddWall(l, "South", 1, 5.5f, 6, 0.4f);
                        AddWall(l, "East", 4, 8, 0.4f, 6);
                        AddWall(l, "West", -2, 8, 0.4f, 6);
                    },
                    {"tiny.json: node \"Guard\": walls close it in on every side: no bullet can reach it",
                     "tiny.json: node \"Level/Positions/P1\": no shot from its \"AimPoint\" reaches a guard: the player "
                     "can never leave it",
                     "tiny.json: node \"Guard\": no shot from any position reaches its head, along its patrol: it can "
                     "never be killed"}},
        BrokenLevel{"PositionSealedInByContainers",
                    [](Json& l) {
                        AddWall(l, "North", 0, 3, 6, 0.4f);
                        AddWall(l, "South", 0, -3, 6, 0.4f);
                        AddWall(l, "East", 3, 0, 0.4f, 6);
                        AddWall(l, "West", -3, 0, 0.4f, 6);
                    },
                    {"tiny.json: node \"Level/Positions/P1\": walls close its \"CoverPoint\" in on every side: no shot "
                     "gets out",
                     "tiny.json: node \"Level/Positions/P1\": the run to \"Level/Positions/P2\" passes through "
                     "\"Level/North\" between (0.0, 2.0) and (0.0, 4.0)",
                     "tiny.json: node \"Level/Positions/P1\": no shot from its \"AimPoint\" reaches a guard: the player "
                     "can never leave it",
                     "tiny.json: node \"Guard\": no shot from any position reaches its head, along its patrol: it can "
                     "never be killed"}},
        BrokenLevel{"PositionFarOverTheWater",
                    [](Json& l) {
                        Node(l, kP2)["position"] = Json::array({0, 0, 50});
                        Node(l, kP1)["children"][2]["position"] = Json::array({0, 0, 48});
                    },
                    {"tiny.json: node \"Level/Positions/P2\": its \"CoverPoint\" stands over nothing at (0.0, 50.0): no "
                     "ground below it",
                     "tiny.json: node \"Level/Positions/P2\": its \"AimPoint\" stands over nothing at (0.0, 50.0): no "
                     "ground below it"}},
        BrokenLevel{"GuardPatrolOverTheWater",
                    [](Json& l) { Node(l, "/nodes/2/children/0/children/1/position") = Json::array({2, 0, 40}); },
                    {"tiny.json: node \"Guard\" component \"EnemyController\" field \"positions[1]\": "
                     "\"Guard/Positions/P1\" lies over nothing at (2.0, 48.0): no ground below it"}},
        BrokenLevel{"PatrolIntoAContainer",
                    [](Json& l) { AddWall(l, "Container", 1, 8, 0.4f, 2.4f); },
                    {"tiny.json: node \"Guard\" component \"EnemyController\" field \"positionsOrder[1]\": the walk "
                     "from (0.0, 8.0) to \"Guard/Positions/P1\" runs into \"Level/Container\"",
                     "tiny.json: node \"Guard\" component \"EnemyController\" field \"positionsOrder[0]\": the walk "
                     "from (2.0, 8.0) to \"Guard/Positions/P0\" runs into \"Level/Container\""}},
        BrokenLevel{"MovingGuardWithoutAPatrolOrder",
                    [](Json& l) { Node(l, "/nodes/2/components/0/positionsOrder") = Json::array(); },
                    {"tiny.json: node \"Guard\" component \"EnemyController\" field \"positionsOrder\": empty, so a "
                     "guard that can move has no patrol to walk (canMove false makes it stand)"}},
        BrokenLevel{"MirrorOfNoSize",
                    [](Json& l) {
                        Json mirror = Mirror();
                        mirror["components"][0]["size"] = Json::array({4, 3, 0});
                        Node(l, "/nodes/0/children").push_back(mirror);
                    },
                    {"tiny.json: node \"Level/Mirror\" component \"BoxCollider\" field \"size\": the mirror's collider "
                     "has no size: bullets pass through it"}},
        BrokenLevel{"MirrorOnTheWrongLayer",
                    [](Json& l) {
                        Json mirror = Mirror();
                        mirror["layer"] = "Obstacle";
                        Node(l, "/nodes/0/children").push_back(mirror);
                    },
                    {"tiny.json: node \"Level/Mirror\": the collider of the mirror \"Level/Mirror/Pane\" is on the "
                     "\"Obstacle\" layer, not \"Reflective\": bullets will not bounce off it"}},
        BrokenLevel{"GuardWithNoLineOfFire",
                    [](Json& l) { AddWall(l, "Wall", 1, 5, 14, 0.4f); },
                    {"tiny.json: node \"Level/Positions/P1\": no shot from its \"AimPoint\" reaches a guard: the player "
                     "can never leave it",
                     "tiny.json: node \"Guard\": no shot from any position reaches its head, along its patrol: it can "
                     "never be killed"}},
        BrokenLevel{"LastWaypointFarFromTheNextCoverPoint",
                    [](Json& l) { Node(l, kP2)["position"] = Json::array({0, 0, 9}); },
                    {"tiny.json: node \"Level/Positions/P1\": the run's last waypoint \"Level/Positions/P1/Waypoints\" "
                     "is 7.0 m from the next cover point (at most 4.0): the camera stops following there"}},
        BrokenLevel{"CharacterWithoutPlayerNode",
                    [](Json& l) { l["nodes"].erase(5); },  // Caden
                    {"tiny.json: no player node named \"Caden\": that character would have no player"}},
        BrokenLevel{"PlayersOnDifferentRoutes",
                    [](Json& l) {
                        l["nodes"][4]["components"][0]["positions"] =
                            Json::array({"Level/Positions/P1", "Level/Positions/P1", "Level/Positions/P2"});
                    },
                    {"tiny.json: node \"Eva\" component \"PlayerController\" field \"positions\": not the route of "
                     "\"Rio\""}},
        BrokenLevel{"StarThresholdsOutOfOrder",
                    [](Json& l) { Node(l, "/nodes/0/components/0/levelSettings/twoStarsScore") = 201; },
                    {"tiny.json: node \"Level\" component \"GameManager\" field \"levelSettings.twoStarsScore\": 201 is "
                     "above threeStarsScore 200"}},
        BrokenLevel{"ThreeStarsOutOfReach",
                    [](Json& l) { Node(l, "/nodes/0/components/0/levelSettings/threeStarsScore") = 211; },
                    {"tiny.json: node \"Level\" component \"GameManager\" field \"levelSettings.threeStarsScore\": 211 "
                     "is out of reach; the best score is 210"}},
        BrokenLevel{"NoBullets",
                    [](Json& l) {
                        Node(l, "/nodes/0/components/0/levelSettings/RemainingBullets") = 0;
                        Node(l, "/nodes/0/components/0/levelSettings/threeStarsScore") = 0;
                        Node(l, "/nodes/0/components/0/levelSettings/twoStarsScore") = 0;
                    },
                    {"tiny.json: node \"Level\" component \"GameManager\" field \"levelSettings.RemainingBullets\": 0 "
                     "bullets; a level needs one"}},
        BrokenLevel{"CameraLookingAway",
                    [](Json& l) { Node(l, "/nodes/1/rotation") = Json::array({45, 180, 0}); },
                    {"tiny.json: node \"Main Camera\": does not see the first position's \"CoverPoint\", \"AimPoint\" "
                     "on a portrait screen"}},
        BrokenLevel{"CameraSeeingOnlyTheCover",
                    [](Json& l) { Node(l, kP1)["children"][1]["position"] = Json::array({6, 0, 0}); },
                    {"tiny.json: node \"Main Camera\": does not see the first position's \"AimPoint\" on a portrait "
                     "screen"}},
        BrokenLevel{"NoCamera", [](Json& l) { Node(l, "/nodes/1/tag") = "Untagged"; },
                    {"tiny.json: no active camera tagged \"MainCamera\""}},
        BrokenLevel{"NoManager",
                    [](Json& l) { Node(l, "/nodes/0/components").erase(0); },
                    {"tiny.json: no GameManager: a level needs one manager"}},
        BrokenLevel{"ManagerWithoutItsParts",
                    [](Json& l) {
                        Erase(Node(l, "/nodes/0/children"), 1, 3);                  // the HUD and slow motion
                        Node(l, "/nodes/0/children/0/components/0/positions") = "";  // the routes' holder
                    },
                    {"tiny.json: node \"Level/Positions\" component \"PositionsManager\" field \"positions\": no node "
                     "for the guards' routes",
                     "tiny.json: node \"Level\": no active GameUiController (the HUD) below the GameManager",
                     "tiny.json: node \"Level\": no active TimeManager below the GameManager"}}),
    [](const ::testing::TestParamInfo<BrokenLevel>& param) { return std::string(param.param.name); });

TEST(LevelValidator, DesignerAssignedPointsNeedNoChildren) {
    Json level = SoundLevel();
    Json& p1 = Node(level, kP1);
    const Json crate = p1["children"][3];
    p1["children"] = Json::parse(R"([{"name": "Cover"}, {"name": "Aim", "position": [1, 0, 0]},
                                     {"name": "Path", "position": [0, 0, 2]}])");
    p1["children"].push_back(crate);
    p1["components"][0]["CoverPoint"] = "Level/Positions/P1/Cover";
    p1["components"][0]["AimPoint"] = "Level/Positions/P1/Aim";
    p1["components"][0]["Waypoints"] = Json::array({"Level/Positions/P1/Path"});
    EXPECT_EQ(Lines(level), std::vector<std::string>{});
    // Assigned points keep the designer's waypoints, even an empty list.
    p1["components"][0]["Waypoints"] = Json::array();
    EXPECT_EQ(Lines(level), std::vector<std::string>{"tiny.json: node \"Level/Positions/P1\": no waypoints to the next "
                                                     "position: no active child \"Waypoints\" and none assigned"});
}

// A third position: the camera follows the player to the middle one at its offset and must see
// it from where the run ends (the last waypoint of the first position, plus the offset).
TEST(LevelValidator, TheFollowingCameraMustSeeEachPositionItFollowsThePlayerTo) {
    Json level = SoundLevel();
    Json& p2 = Node(level, kP2);
    p2["components"][0]["EnemyCount"] = 1;
    p2["children"].push_back(Json::parse(R"({"name": "Waypoints", "children": [{"name": "On", "position": [0, 0, 3]}]})"));
    p2["children"].push_back(Node(level, kP1)["children"][3]);  // a crate to hide behind there too
    Node(level, "/nodes/0/children/0/children").push_back(Json::parse(R"({"name": "P3", "position": [0, 0, 8],
        "components": [{"component": "PlayerPositions"}], "children": [{"name": "CoverPoint"}, {"name": "AimPoint"}]})"));
    for (std::size_t i = 3; i < level["nodes"].size(); ++i)
        level["nodes"][i]["components"][0]["positions"].push_back("Level/Positions/P3");
    level["nodes"].push_back(Json::parse(R"({"name": "Guard2", "components": [{"component": "TrainingDummy"}]})"));
    Json& camera = Node(level, "/nodes/1/components");
    camera.push_back(Json::parse(R"({"component": "CameraController", "offset": [0.5, 8, -6]})"));
    EXPECT_EQ(Lines(level), std::vector<std::string>{});

    camera[1]["offset"] = Json::array({0.5, 8, 14});  // ahead of the player, looking further ahead
    EXPECT_EQ(Lines(level), std::vector<std::string>{"tiny.json: node \"Main Camera\": after following the player to "
                                                     "\"Level/Positions/P2\", does not see its \"CoverPoint\", "
                                                     "\"AimPoint\" on a portrait screen"});
}

TEST(LevelValidator, AnInactiveWaypointsNodeGivesNoPath) {
    Json level = SoundLevel();
    Node(level, kP1)["children"][2]["active"] = false;
    ASSERT_EQ(Lines(level).size(), 1u);
    EXPECT_NE(Lines(level)[0].find("no waypoints to the next position"), std::string::npos);
}

}  // namespace
}  // namespace hm
