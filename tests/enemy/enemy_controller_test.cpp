// A guard's state machine on small levels: patrol and its pauses, the alert by a shot's noise
// and by a dead teammate, the stand before tracking, the catch (the player surrenders once per
// guard that sees him), and death (ragdoll, hidden cone, routes gone, kill score).
#include "enemy/enemy_controller.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "enemy/enemy_animation.hpp"
#include "enemy/enemy_effects.hpp"
#include "enemy/enemy_field_of_view.hpp"
#include "enemy/enemy_health.hpp"
#include "enemy/enemy_movement.hpp"
#include "enemy/enemy_ui_manager.hpp"
#include "enemy/field_of_view.hpp"
#include "hud/game_ui_controller.hpp"
#include "level/game_manager.hpp"
#include "platform/anim/animator.hpp"
#include "platform/app/engine.hpp"
#include "platform/app/run_summary.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/ragdoll.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "player/player_controller.hpp"
#include "player/player_shooting.hpp"

namespace hm {
namespace {

constexpr float kFrame = 1.0f / 50;  // one physics step a frame

// Tests fill this by position, as in {"A", {0, 0, 0}, 0, false}, where the last value is canMove.
// A field inserted ahead of it would shift those initialisers.
struct GuardLayout {
    std::string name;
    Vector3 at;
    float yaw = 0;              // 0 looks along +z
    bool canMove = true;
    float pause = 0;            // timeBetweenNormalMovement
    // Points are listed without outer brackets because Waypoints adds them. From a guard at the
    // origin the first leg runs 2 units along +x and the second 2 units along +z.
    std::string patrol = R"([2, 0, 0], [2, 0, 2])";  // local waypoints
    std::string tracking = R"([0, 0, 3])";
};

// Writes the vector as a JSON array with six decimals, so {0, 0, -6} becomes [0.000000, 0.000000,
// -6.000000].
std::string Vec(Vector3 v) {
    return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
}

// Waypoint nodes named prefix0, prefix1, ... from a list of points, and the references to them.
void Waypoints(const std::string& guard, const std::string& holder, const char* prefix, const std::string& points,
               std::string& nodes, std::string& refs, std::string& order) {
    // The added brackets turn the comma-separated points into one array of arrays. An empty string
    // parses to an empty array and leaves all three outputs empty.
    const Json list = Json::parse("[" + points + "]");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string name = prefix + std::to_string(i);
        // The comma operators put all three appends under the one condition, so nodes, references
        // and order get their separators together and none starts with a comma.
        if (i) nodes += ", ", refs += ", ", order += ", ";
        nodes += R"({"name": ")" + name + R"(", "position": )" + list[i].dump() + "}";
        // A reference is the full path from the guard down, such as A/Positions/P0, so guards with
        // different names can reuse the same waypoint names.
        refs += "\"" + guard + "/" + holder + "/" + name + "\"";
        // The order is the identity, 0, 1 and so on, so waypoints are visited as listed in the
        // layout.
        order += std::to_string(i);
    }
}

// Builds one guard as JSON. Its name is also the root of the paths to its bones, cone and
// waypoints, so it has to be unique within a level. The routes are authored as children of the
// guard, which makes their positions local to it.
std::string GuardNode(const GuardLayout& g) {
    std::string patrolNodes, patrolRefs, patrolOrder, trackNodes, trackRefs, trackOrder;
    Waypoints(g.name, "Positions", "P", g.patrol, patrolNodes, patrolRefs, patrolOrder);
    Waypoints(g.name, "TrackingPositions", "T", g.tracking, trackNodes, trackRefs, trackOrder);
    const std::string& n = g.name;
    // The @test/ modules named here are the ones SetUp registers, so this text can be loaded only
    // after SetUp has run. The eye sees 8 units ahead within 90 degrees, 45 to either side, and
    // Obstacle colliders block it.
    return R"({"name": ")" + n + R"(", "layer": "Enemy", "position": )" + Vec(g.at) + R"(, "rotation": [0, )" +
           std::to_string(g.yaw) + R"(, 0], "components": [
      {"component": "Animator", "controller": "@animators/enemy.json"},
      {"component": "Ragdoll", "animator": ")" + n + R"("},
      {"component": "EnemyController", "movement": "@test/guard_movement.json", "canMove": )" +
           (g.canMove ? "true" : "false") + R"(, "timeBetweenNormalMovement": )" + std::to_string(g.pause) + R"(,
       "positions": [)" + patrolRefs + R"(], "positionsOrder": [)" + patrolOrder + R"(],
       "trackingPositions": [)" + trackRefs + R"(], "trackingPositionsOrder": [)" + trackOrder + R"(],
       "animation": "@test/guard_animation.json", "headBone": ")" + n + R"(/Hips/Head", "deadForceBone": ")" + n +
           R"(/Hips", "health": "@test/guard_health.json", "fieldOfView": "@test/guard_perception.json",
       "fieldOfViewVisualisation": ")" + n + R"(/Cone", "enemyEffects": "@test/guard_effects.json",
       "uiManager": "@test/guard_texts.json"}],
     "children": [
      {"name": "Hips", "layer": "Ragdoll", "position": [0, 1, 0], "components": [
        {"component": "BoxCollider", "size": [0.4, 0.3, 0.3]}, {"component": "Rigidbody", "mass": 3}], "children": [
        {"name": "Head", "layer": "Ragdoll", "position": [0, 0.6, 0], "components": [
          {"component": "SphereCollider", "radius": 0.15}, {"component": "Rigidbody", "mass": 1}], "children": [
          {"name": "HeadZone", "tag": "enemy_head", "layer": "EnemyHead", "components": [
            {"component": "SphereCollider", "isTrigger": true, "radius": 0.2}]}]}]},
      {"name": "Cone", "children": [{"name": "Eye", "position": [0, 0.35, 0.35], "components": [
        {"component": "FieldOfView", "viewRadius": 8, "viewAngle": 90, "targetMask": ["Player", "Ragdoll"],
         "obstacleMask": ["Obstacle"], "edgeResolveIterations": 2, "edgeDstThreshold": 0.5},
        {"component": "MeshRenderer", "materials": ["@materials/view_cone.json"]},
        {"component": "ViewConeAlert", "alertMaterial": "@materials/view_cone_alert.json"}]}]},
      {"name": "Positions", "children": [)" + patrolNodes + R"(]},
      {"name": "TrackingPositions", "children": [)" + trackNodes + R"(]}]})";
}

// The level holds what a guard relies on: the score table, the HUD, the Routes node that receives
// the waypoints, and a selected player. The score starts at 0, a kill adds 100 and an alert costs
// 20, and the score assertions below are built from these numbers.
std::string LevelText(Vector3 player, const std::vector<GuardLayout>& guards, const std::string& extra = "") {
    std::string text = R"({"nodes": [
      {"name": "Level", "components": [{"component": "GameManager",
        "levelSettings": {"RemainingBullets": 5, "Score": 0},
        "scoreList": {"Shoot": 10, "KillEnemy": 100, "RemainingBullet": 50, "EnemyTracking": 20}}],
       "children": [
        {"name": "Hud", "components": [{"component": "GameUiController"}]},
        {"name": "Positions", "components": [{"component": "PositionsManager", "positions": "Level/Positions/Routes"}],
         "children": [{"name": "Routes"}]}]},
      {"name": "Rio", "layer": "Player", "position": )" + Vec(player) + R"(, "components": [
        {"component": "PlayerController", "imISelected": true},
        {"component": "CapsuleCollider", "isTrigger": true, "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]}]})";
    // The leading comma is always valid because the player node comes before the first guard.
    for (const GuardLayout& g : guards) text += ",\n" + GuardNode(g);
    // The extra text lands inside the nodes array after the guards, so it must bring its own
    // leading comma, as the wall in the obstacle test does.
    return text + extra + "]}";
}

// Each test gets a fresh engine, module assets and level. SetUp registers the assets, Start loads
// a level that refers to them, and the step helpers then advance the engine. scene_ is a borrowed
// pointer, valid until TearDown shuts the scene manager down.
class EnemyControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto movement = std::make_unique<EnemyMovement>();
        // The first value is the patrol speed and the third the tracking speed. The 2-unit patrol
        // leg and the 3-unit tracking leg therefore each take one second.
        movement->stats = {2, 20, 3, 20, 10};
        movement->Obstacles = Layers::Bit(Layers::NameToLayer("Obstacle"));
        AssetDatabase::Add("test/guard_movement.json", std::move(movement));
        auto animation = std::make_unique<EnemyAnimation>();
        animation->animatorParametres.isWalking.name = "isWalking";
        animation->animatorStats.combatIdleLooking = {"CombatIdleLooking", 0.1f};
        animation->animatorStats.combatIdle = {"CombatIdle", 0.1f};
        AssetDatabase::Add("test/guard_animation.json", std::move(animation));
        // The default health is 100, so a hit of 100 is just enough to kill.
        AssetDatabase::Add("test/guard_health.json", std::make_unique<EnemyHealth>());
        auto perception = std::make_unique<EnemyFieldOfView>();
        perception->PlayerMask = Layers::Bit(Layers::NameToLayer("Player"));
        perception->RagdollMask = Layers::Bit(Layers::NameToLayer("Ragdoll"));
        // Larger than the cone's authored 8, so that growth during a search can be measured
        // between the two values.
        perception->TrackingViewRadius = 12;
        perception->changeViewRadiusSpeed = 1;
        AssetDatabase::Add("test/guard_perception.json", std::move(perception));
        AssetDatabase::Add("test/guard_effects.json", std::make_unique<EnemyEffects>());
        AssetDatabase::Add("test/guard_texts.json", std::make_unique<EnemyUiManager>());
    }
    void TearDown() override {
        // The level goes down before the assets it was loaded from. Clearing them lets the next
        // SetUp register the same paths afresh.
        SceneManager::Shutdown();
        AssetDatabase::Clear();
    }

    // The ASSERT checks leave this helper and not the calling test, so after a failed load the
    // test body still runs on.
    void Start(Vector3 player, const std::vector<GuardLayout>& guards, const std::string& extra = "") {
        SceneLoadResult r = LoadSceneText(LevelText(player, guards, extra), "guards.json");
        ASSERT_TRUE(r.scene) << r.error;
        scene_ = SceneManager::Activate(std::move(r.scene));
        ASSERT_TRUE(PlayerController::Instance);
        // Counts every raising of the event instead of noting that it happened, which is what lets
        // a test tell two catches from one.
        PlayerController::Instance->OnPlayerSurrenderEvent.Add([this] { ++surrenders_; });
    }
    // The name must belong to a guard the level was started with, since the lookup is dereferenced
    // directly.
    EnemyController& Guard(const std::string& name) {
        return *scene_->Find(name)->GetComponent<EnemyController>();
    }
public:
    // Public, unlike the rest of the fixture, because the lambdas in the transition table call
    // these helpers from outside the class.
    void Steps(int count) { engine_.RunFrames(count, kFrame); }
    // Adding 0.5 rounds to the nearest step. A quotient such as 0.3 / 0.02 may fall just under 15
    // in float, and plain truncation would then lose a step.
    void Seconds(float seconds) { Steps(static_cast<int>(seconds / kFrame + 0.5f)); }

protected:
    int Score() const { return GameManager::Instance->levelSettings.Score; }

    Engine engine_;
    Scene* scene_ = nullptr;
    int surrenders_ = 0;
};

// The player stands behind every guard here unless a case puts him in view.
constexpr Vector3 kBehind{0, 0, -6};

TEST_F(EnemyControllerTest, CreationCopiesTheModulesAndMovesTheRoutesUnderTheLevel) {
    // B stands 5 units along x, so its second waypoint, local (2, 0, 2), belongs at world x 7 and
    // z 2.
    Start(kBehind, {{"A", {0, 0, 0}}, {"B", {5, 0, 0}}});
    EnemyController& a = Guard("A");
    EnemyController& b = Guard("B");
    EXPECT_NE(a.movement.Get(), b.movement.Get()) << "each guard has its own copies";
    EXPECT_NE(a.health.Get(), b.health.Get());
    EXPECT_NE(a.fieldOfView.Get(), b.fieldOfView.Get());
    // Compared with the registered asset itself: the guard must hold a copy, or a change made by
    // one guard would show in the shared module.
    EXPECT_NE(a.uiManager.Get(), AssetDatabase::Load<EnemyUiManager>("test/guard_texts.json"));
    EXPECT_EQ(a.FOV.Get(), scene_->Find("A/Cone/Eye")->GetComponent<FieldOfView>());
    EXPECT_EQ(a.animation->animator.Get(), scene_->Find("A")->GetComponent<Animator>());
    // The stand before tracking is 2 seconds, the figure that the 1.9 s and 2.1 s waits below
    // bracket.
    EXPECT_EQ(a.localStopTimeWhenDetectDieTeammate, 2);
    EXPECT_EQ(scene_->Find("A/Positions"), nullptr) << "moved out from under the guard";
    Node* routes = scene_->Find("Level/Positions/Routes");
    // Two guards bring two holders each, Positions and TrackingPositions, which makes four.
    ASSERT_EQ(routes->childCount(), 4);
    // The first parent is the guard's holder node and the second is Routes, so holders move whole,
    // with their waypoints still inside.
    EXPECT_EQ(a.positions[0]->parent()->parent(), routes);
    EXPECT_NEAR(b.positions[1]->position().x, 7, 1e-5f) << "where they were authored";
    EXPECT_NEAR(b.positions[1]->position().z, 2, 1e-5f);
}

TEST_F(EnemyControllerTest, APatrolWalksEachLegPausesAtEachWaypointAndStartsAtOnce) {
    GuardLayout layout{"A", {0, 0, 0}};
    layout.pause = 0.5f;
    Start(kBehind, {layout});
    EnemyController& a = Guard("A");
    EXPECT_EQ(a.State(), EnemyState::Idle);
    // A single step is enough to leave Idle. Had the timer started at the configured 0.5 s, the
    // guard would still be standing here.
    Steps(1);
    EXPECT_EQ(a.State(), EnemyState::Walk) << "the pause timer starts at 0";
    Seconds(1.0f);  // 2 units at 2 a second
    EXPECT_EQ(a.State(), EnemyState::Idle);
    EXPECT_NEAR(scene_->Find("A")->position().x, 2, 1e-5f);
    // 0.4 s falls short of the 0.5 s pause, and the further 0.2 s brings the total to 0.6 s, past
    // it.
    Seconds(0.4f);
    EXPECT_EQ(a.State(), EnemyState::Idle) << "pausing";
    Seconds(0.2f);
    EXPECT_EQ(a.State(), EnemyState::Walk);
    // The bound leaves room for a turn still in progress, since the new leg began only about 0.1 s
    // earlier.
    EXPECT_GT(scene_->Find("A")->forward().z, 0.9f) << "facing the next leg, +z";
}

// The transition table, one row per case: the state after what happens to one guard.
struct TransitionCase {
    const char* name;
    bool canMove;
    // Runs on a freshly started level before any step, so a case that needs the guard walking has
    // to let time pass first.
    std::function<void(EnemyControllerTest&, EnemyController&)> happen;  // what happens, in order
    EnemyState expected;
    // Checked apart from the state because the two are independent: a guard killed while tracking
    // is Dead with this still true.
    bool tracking;
};

// The base fixture is a plain Test, so the parameter comes through WithParamInterface. Inheriting
// TestWithParam as well would bring in the Test base twice.
class EnemyTransitions : public EnemyControllerTest, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(EnemyTransitions, Table) {
    const TransitionCase& c = GetParam();
    GuardLayout layout{"A", {0, 0, 0}};
    layout.canMove = c.canMove;
    Start(kBehind, {layout});
    EnemyController& a = Guard("A");
    c.happen(*this, a);
    EXPECT_EQ(a.State(), c.expected);
    EXPECT_EQ(a.isTracking(), c.tracking);
}

const TransitionCase kTransitions[] = {
    {"AGuardThatCannotMoveStaysIdle", false, [](auto& t, auto&) { t.Seconds(2); }, EnemyState::Idle, false},
    {"NoiseWhileWalkingStopsItAtOnce", true,
     [](auto& t, auto& a) {
         // Half a second covers about 1 of the 2 units of the first leg, so the noise finds the
         // guard between waypoints.
         t.Seconds(0.5f);
         a.ToTrackingMode();
     },
     EnemyState::IdleCombat, true},
    {"ItStandsTwoSecondsBeforeTracking", true,
     [](auto& t, auto& a) {
         a.ToTrackingMode();
         // 95 steps, just inside the 2 s stand. The next case waits 105 and finds the guard
         // walking.
         t.Seconds(1.9f);
     },
     EnemyState::IdleCombat, true},
    {"ThenWalksTheTrackingRoute", true,
     [](auto& t, auto& a) {
         a.ToTrackingMode();
         t.Seconds(2.1f);
     },
     EnemyState::WalkCombat, true},
    {"AndPausesAtATrackingWaypoint", true,
     [](auto& t, auto& a) {
         a.ToTrackingMode();
         // The stand ends at about 2 s and the 3-unit leg at about 3 s, so at 3.1 s the guard has
         // arrived.
         t.Seconds(2.1f + 1.0f);  // 3 units at 3 a second
     },
     EnemyState::IdleCombat, true},
    {"AGuardThatCannotMoveStillTracks", false,
     [](auto& t, auto& a) {
         // canMove false holds back the patrol only. The alert still sends the guard along its
         // tracking route once the stand is over.
         a.ToTrackingMode();
         t.Seconds(2.1f);
     },
     EnemyState::WalkCombat, true},
    {"ThePlayerSeenCatchesFromAnyState", true,
     [](auto& t, auto& a) {
         t.Seconds(0.3f);
         // Calls the handler directly, as the player is behind the guard and no view search would
         // report him. No step follows, so the change of state has to be immediate.
         a.OnPlayerDetected(&PlayerController::Instance->node());
     },
     EnemyState::CatchingPlayer, false},
    {"DeathFromWalking", true,
     [](auto& t, auto& a) {
         t.Seconds(0.3f);
         a.TakeDamage(100, {}, {});
         t.Seconds(0.5f);
     },
     EnemyState::Dead, false},
    {"DeathFromTracking", true,
     [](auto& t, auto& a) {
         a.ToTrackingMode();
         a.TakeDamage(150, {}, {});
         // The guard is already dead, so this alert must not revive it. The 3 s that follow
         // outlast the 2 s stand, which would otherwise end in WalkCombat.
         a.ToTrackingMode();
         t.Seconds(3);
     },
     EnemyState::Dead, true},
};

// The row's name becomes the test's name, so it must be unique in the table and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Guard, EnemyTransitions, ::testing::ValuesIn(kTransitions),
                         [](const ::testing::TestParamInfo<TransitionCase>& row) { return std::string(row.param.name); });

TEST_F(EnemyControllerTest, AHeardShotAlertsAndASecondShotChangesNothing) {
    // The player is 6 units from A, within the hearing distance of 10 set below, while Far is
    // about 30.6 units away.
    Start(kBehind, {{"A", {0, 0, 0}}, {"Far", {30, 0, 0}}});
    PlayerShooting shooting;
    shooting.soundDistance = 10;
    shooting.Init(&PlayerController::Instance->node(), nullptr);
    shooting.NotifyClosestEnemies();
    EnemyController& a = Guard("A");
    EXPECT_EQ(a.State(), EnemyState::IdleCombat);
    EXPECT_TRUE(a.isTracking());
    EXPECT_FALSE(Guard("Far").isTracking()) << "out of hearing range";
    // One guard heard the shot, so the 20-point penalty is taken once, from 0 to -20.
    EXPECT_EQ(Score(), -20);
    Seconds(2.1f);
    ASSERT_EQ(a.State(), EnemyState::WalkCombat);
    // Position and remaining stand time are noted before the second shot. A restarted alert would
    // stop the walk and put the timer back to 2.
    const Vector3 walked = scene_->Find("A")->position();
    const float standLeft = a.localStopTimeWhenDetectDieTeammate;
    shooting.NotifyClosestEnemies();
    EXPECT_EQ(a.State(), EnemyState::WalkCombat) << "still walking its route";
    EXPECT_EQ(a.localStopTimeWhenDetectDieTeammate, standLeft) << "no new stand";
    EXPECT_EQ(a.movement->currentPositionsOrderIndex, 0);
    EXPECT_EQ(Score(), -40) << "the penalty is paid again";
    Steps(1);
    // One more step moves the guard further along +z, which shows the route was not interrupted.
    EXPECT_GT(scene_->Find("A")->position().z, walked.z);
}

TEST_F(EnemyControllerTest, WhileSearchingTheViewRadiusGrowsAndTheConeShowsTheAlertColour) {
    Start(kBehind, {{"A", {0, 0, 0}}});
    EnemyController& a = Guard("A");
    const MeshRenderer& cone = *scene_->Find("A/Cone/Eye")->GetComponent<MeshRenderer>();
    Seconds(0.5f);
    EXPECT_EQ(cone.material(), AssetDatabase::Load<Material>("materials/view_cone.json")) << "quiet";
    a.ToTrackingMode();
    Seconds(1);
    // The bound is 10, halfway from 8 to 12. After a second of searching the radius has passed it
    // but not yet reached the target, so the growth is gradual.
    EXPECT_GT(a.FOV->viewRadius, 8 + 4 * 0.5f);
    EXPECT_LT(a.FOV->viewRadius, 12);
    EXPECT_EQ(cone.material(), AssetDatabase::Load<Material>("materials/view_cone_alert.json")) << "searching";
}

TEST_F(EnemyControllerTest, TwoGuardsThatBothSeeThePlayerEachMakeHimSurrenderOnce) {
    // The guards stand 1 unit either side of the player's line and 5 units back, about 5.1 away
    // and 11 degrees off centre, well inside both cones.
    GuardLayout left{"Left", {-1, 0, 0}, 0, false};
    GuardLayout right{"Right", {1, 0, 0}, 0, false};
    Start({0, 0, 5}, {left, right});
    // Five steps, half the search period of ten. The next wait brings the total to 15, past the
    // first search but short of a second.
    Seconds(0.1f);
    EXPECT_EQ(surrenders_, 0) << "the first search comes a period after creation";
    Seconds(0.2f);
    EXPECT_EQ(surrenders_, 2);
    EXPECT_EQ(Guard("Left").State(), EnemyState::CatchingPlayer);
    EXPECT_EQ(Guard("Right").State(), EnemyState::CatchingPlayer);
    EXPECT_EQ(PlayerController::Instance->State(), PlayerState::Surrender);
    // Further searches fall due in these 2 seconds, so a guard that reported the player on each of
    // them would raise the count.
    Seconds(2);
    EXPECT_EQ(surrenders_, 2) << "each guard catches him once";
    EXPECT_EQ(GameManager::Instance->gameUiController()->outcome(), LevelOutcome::Lost);
    // Facing the player exactly would give x of about 0.2. The bound of 0.1 needs a clear turn in
    // the right direction without asking for a finished one.
    EXPECT_GT(scene_->Find("Left")->forward().x, 0.1f) << "it turns towards the player";
    EXPECT_LT(scene_->Find("Right")->forward().x, -0.1f);
}

TEST_F(EnemyControllerTest, APlayerBehindAWallIsNotCaught) {
    // The wall stands midway between guard and player, 3 units wide and from the ground to height
    // 2, so it cuts the line from the eye. The guard cannot move, which keeps it from walking
    // round to a clear view.
    Start({0, 0, 5}, {{"A", {0, 0, 0}, 0, false}},
          R"(, {"name": "Wall", "layer": "Obstacle", "position": [0, 1, 2.5], "components": [
                {"component": "BoxCollider", "size": [3, 2, 0.3]}]})");
    // Fifty steps hold several search periods, so the result does not rest on a single search.
    Seconds(1);
    EXPECT_EQ(surrenders_, 0);
    EXPECT_EQ(Guard("A").State(), EnemyState::Idle);
}

TEST_F(EnemyControllerTest, ADeadTeammateSeenAlertsOnceWithThePenaltyALivingOneDoesNothing) {
    // The watcher looks along +z at two teammates standing in its cone.
    GuardLayout watcher{"Watcher", {0, 0, 0}, 0, false};
    // The teammates stand on opposite sides of the watcher's axis, about 3 and 4 units away, both
    // within its radius of 8 and its 45 degrees to either side.
    GuardLayout first{"First", {0.5f, 0, 3}, 0, false};
    GuardLayout second{"Second", {-0.8f, 0, 4}, 0, false};
    Start(kBehind, {watcher, first, second});
    Seconds(1);
    EXPECT_FALSE(Guard("Watcher").isTracking()) << "living teammates are no news";
    Guard("First").TakeDamage(100, {0, 0, 5}, {});
    EXPECT_EQ(Score(), 100);
    // Long enough for more than two searches, yet shorter than the stand, so the watcher is found
    // in IdleCombat.
    Seconds(0.5f);
    EnemyController& w = Guard("Watcher");
    EXPECT_TRUE(w.isTracking());
    EXPECT_EQ(w.State(), EnemyState::IdleCombat);
    // The 100 for the kill less the 20 for the alert.
    EXPECT_EQ(Score(), 80);
    Guard("Second").TakeDamage(100, {0, 0, 5}, {});
    Seconds(1);
    // 80 plus 100 for the second kill. A second penalty would leave 160.
    EXPECT_EQ(Score(), 180) << "a second body costs nothing more";
    EXPECT_EQ(EnemyController::TrackingPenaltyText(20), "-20 !!");
}

TEST_F(EnemyControllerTest, DeathRagdollsTheGuardHidesItsConeRemovesItsRoutesAndScoresOnce) {
    Start(kBehind, {{"A", {0, 0, 0}}, {"B", {5, 0, 0}}});
    EnemyController& a = Guard("A");
    Seconds(0.3f);
    // Taken before the hit, as the throw is measured at the hips, the body the force is applied
    // to.
    const Vector3 hips = scene_->Find("A/Hips")->position();
    a.TakeDamage(100, {0, 0, 20}, {0, 0, 0});
    EXPECT_TRUE(a.IsDie());
    EXPECT_TRUE(a.IsDead());
    EXPECT_EQ(a.State(), EnemyState::Dead);
    EXPECT_FALSE(scene_->Find("A")->GetComponent<Animator>()->enabled());
    EXPECT_FALSE(scene_->Find("A/Cone")->activeSelf());
    EXPECT_TRUE(a.FOV->disableDetection);
    EXPECT_EQ(Score(), 100);
    // B is the one guard still alive.
    EXPECT_EQ(RunSummary::Build("guards", 1, 0.1)["enemies_left"], 1) << "the end-of-run line counts the living";
    Seconds(0.5f);
    EXPECT_TRUE(scene_->Find("A")->GetComponent<Ragdoll>()->IsRagdollActive());
    EXPECT_GT(scene_->Find("A/Hips")->position().z, hips.z + 0.5f) << "thrown along the killing impulse";
    // A's two holders are gone out of the four that creation put here.
    EXPECT_EQ(scene_->Find("Level/Positions/Routes")->childCount(), 2) << "only B's routes remain";
    const Vector3 where = scene_->Find("A")->position();
    a.TakeDamage(100, {0, 0, 20}, {});
    // 100 less two hits of 100. Damage is still counted after death, while the kill score below is
    // not repeated.
    EXPECT_EQ(a.health->health, -100) << "health keeps falling";
    EXPECT_EQ(Score(), 100) << "no second kill";
    a.ToTrackingMode();
    Seconds(1);
    EXPECT_EQ(a.State(), EnemyState::Dead);
    // The alert just before would have set a living guard walking after the stand, so both state
    // and position are checked.
    EXPECT_EQ(scene_->Find("A")->position().x, where.x) << "its state machine no longer runs";
}

// Nothing can happen to the player behind the pause panel: a guard whose first view search,
// two physics steps away, would catch him, and a guard walking its patrol, both stand as
// they were however long the level stays paused; resumed, the search comes two steps later.
TEST_F(EnemyControllerTest, APausedLevelHoldsAGuardTwoStepsFromSeeingThePlayer) {
    // The watcher cannot move and has the player in view, so its first search would catch him. The
    // walker shows that movement is held as well.
    Start({0, 0, 5}, {{"Watcher", {-1, 0, 0}, 0, false}, {"Walker", {8, 0, 0}}});
    Steps(8);  // the first search is due a period (ten steps) after creation
    const Vector3 walker = scene_->Find("Walker")->position();
    ASSERT_EQ(Guard("Walker").State(), EnemyState::Walk);
    GameUiController& hud = *GameManager::Instance->gameUiController();
    hud.OnPauseButtonClicked();
    // 500 frames, enough for 50 search periods if the search timer kept running during the pause.
    Seconds(10);
    EXPECT_EQ(surrenders_, 0);
    EXPECT_EQ(Guard("Watcher").State(), EnemyState::Idle);
    EXPECT_EQ(PlayerController::Instance->State(), PlayerState::Cover);
    EXPECT_EQ(scene_->Find("Walker")->position(), walker) << "the patrol stands still";

    hud.OnResumeClicked();
    Steps(1);
    EXPECT_EQ(surrenders_, 0) << "one step of the two";
    // Brings the unpaused total to 11 steps, one beyond the ten-step period. The eight steps from
    // before the pause still count, so the timer was held and not restarted.
    Steps(2);
    EXPECT_EQ(surrenders_, 1);
    EXPECT_EQ(Guard("Watcher").State(), EnemyState::CatchingPlayer);
    EXPECT_NE(scene_->Find("Walker")->position(), walker);
}

}  // namespace
}  // namespace hm
