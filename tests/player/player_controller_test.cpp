// The player's state machine on a small level: cover and aiming on the joystick's drags,
// firing on release, hits counting enemies out, the run to the next position with the camera
// following, the win at the empty last position and the surrender.
#include "player/player_controller.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "enemy/enemy_target.hpp"
#include "enemy/player_ui_manager.hpp"
#include "hud/game_ui_controller.hpp"
#include "input/floating_joystick.hpp"
#include "level/camera_controller.hpp"
#include "level/game_manager.hpp"
#include "platform/app/engine.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/log.hpp"
#include "platform/render/camera_shake.hpp"
#include "platform/render/line_renderer.hpp"
#include "projectile/player_aim_trajectory.hpp"
#include "projectile/projectile_controller.hpp"
#include "projectile/projectile_movement.hpp"
#include "player/player_aiming.hpp"
#include "player/player_animation.hpp"
#include "player/player_movement.hpp"
#include "player/player_positions.hpp"
#include "player/player_shooting.hpp"
#include "player/player_weapon.hpp"

namespace hm {

// Stands in for an enemy: records what the player's side asks of it.
class PlayerTestEnemy : public EnemyTarget {
    HM_COMPONENT(PlayerTestEnemy)
public:
    // Amounts are collected so a test can check both how many hits arrived and how strong they
    // were; force and torque keep just the latest hit.
    void TakeDamage(float amount, Vector3 Force, Vector3 Torque) override {
        damage.push_back(amount);
        lastForce = Force;
        lastTorque = Torque;
    }
    // One recorded hit counts as death, whatever its amount.
    bool IsDead() const override { return !damage.empty(); }
    void ToTrackingMode() override { ++alerts; }

    std::vector<float> damage;
    Vector3 lastForce;
    Vector3 lastTorque;
    int alerts = 0;
};
// Registration makes the type available by name, which the level text relies on when it puts
// PlayerTestEnemy on the Guard node.
HM_REGISTER_COMPONENT(PlayerTestEnemy)

namespace {

constexpr float kFrame = 1.0f / 50;  // one physics step per frame

// Three positions: the first holds `firstCount` enemies, the second one, the last none;
// `extraNodes` (a JSON list's items) join the scene's roots.
std::string LevelText(int firstCount, int positionCount, const std::string& extraNodes = "") {
    std::string positions;
    std::string refs;
    for (int i = 0; i < positionCount; ++i) {
        const std::string name = "Position" + std::to_string(i + 1);
        // The first position is tested before the last, so a level of one position would still get
        // firstCount. With firstCount 2, three positions hold 2, 1 and 0 enemies, and two
        // positions hold 2 and 0.
        const int count = i == 0 ? firstCount : (i == positionCount - 1 ? 0 : 1);
        // Positions lie ten units apart along z. For index 0 the cover point is at z 0 and the aim
        // point one unit to its right; the waypoint parent is at z 5 and its End child five
        // further, at z 10, which is the next position's cover point.
        const std::string z = std::to_string(i * 10);
        if (i) positions += ",";
        positions += R"({"name": ")" + name + R"(", "components": [{"component": "PlayerPositions", "EnemyCount": )" +
                     std::to_string(count) + R"(}], "children": [
              {"name": "CoverPoint", "position": [0, 0, )" + z + R"(]},
              {"name": "AimPoint", "position": [1, 0, )" + z + R"(]},
              {"name": "Waypoints", "position": [0, 0, )" + std::to_string(i * 10 + 5) + R"(], "children": [
                {"name": "End", "position": [0, 0, 5]}]}]})";
        if (i) refs += ",";
        // The references are gathered in the same order as the nodes, because the player's
        // currentPositionIndex counts through this list.
        refs += R"("Level/Positions/)" + name + R"(")";
    }
    // The names starting with @test stand for the settings SetUp adds to the asset database, so
    // this level counts on SetUp having run. The camera starts exactly at its follow offset from
    // the player at the origin, and the sound zone starts at zero scale, so any size it shows
    // later was grown by the player.
    return R"({"nodes": [
      {"name": "Level", "components": [{"component": "GameManager", "levelSettings": {"RemainingBullets": 5}}],
       "children": [
        {"name": "Hud", "components": [{"component": "GameUiController"}]},
        {"name": "Positions", "components": [{"component": "PositionsManager"}], "children": [)" +
           positions + R"(]}]},
      {"name": "Joystick", "components": [{"component": "FloatingJoystick"}]},
      {"name": "Camera", "position": [0, 5, -5], "components": [
        {"component": "CameraController", "offset": [0, 5, -5], "smoothnees": 1000},
        {"component": "CameraShake"}]},
      {"name": "Rio", "components": [{"component": "PlayerController", "imISelected": true,
        "movement": "@test/player_controller_movement.json", "aiming": "@test/player_controller_aiming.json",
        "animation": "@test/player_controller_animation.json", "weapon": "@test/player_controller_weapon.json",
        "shooting": "@test/player_controller_shooting.json", "SoundZone": "Rio/SoundZone",
        "uiManager": "@test/player_controller_texts.json", "trajectory": "@test/player_controller_trajectory.json",
        "shootPoint": "Rio/ShootPoint", "lineRenderer": "Rio/Preview",
        "positions": [)" + refs + R"(]}], "children": [{"name": "Hand", "children": [{"name": "Gun"}]}, {"name": "SoundZone", "scale": [0, 0, 0]},
        {"name": "ShootPoint", "position": [0, 1.5, 0.5]}, {"name": "Preview", "components": [{"component": "LineRenderer"}]}]},
      {"name": "Guard", "components": [{"component": "PlayerTestEnemy"}], "children": [{"name": "Head"}]})" +
           (extraNodes.empty() ? "" : "," + extraNodes) + "]}";
}

// Each test gets fresh settings and its own level. SetUp registers the settings under the names
// the level text uses, and Start then loads that text, so changes to a setting that must be in
// place at loading have to be made between the two.
class PlayerControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto movement = std::make_unique<PlayerMovement>();
        // At 5 units a second the one unit between cover and aim point takes 0.2 seconds, well
        // inside the half second the tests wait for it.
        movement->toggleStats = {5, 10};
        // Speed, turning rate and arrival distance. At 50 units a second a frame of 0.02 seconds
        // covers one unit, so the ten units to the next position take about ten frames.
        movement->movementStats = {50, 10, 0.5f};
        AssetDatabase::Add("test/player_controller_movement.json", std::move(movement));
        AssetDatabase::Add("test/player_controller_aiming.json", std::make_unique<PlayerAiming>());
        AssetDatabase::Add("test/player_controller_animation.json", std::make_unique<PlayerAnimation>());
        auto weapon = std::make_unique<PlayerWeapon>();
        weapon->WeaponsName = {"Gun"};
        // Half a second; the surrender test looks for the gun only after this has passed.
        weapon->deltayToDropWeapon = 0.5f;
        AssetDatabase::Add("test/player_controller_weapon.json", std::move(weapon));
        auto shooting = std::make_unique<PlayerShooting>();
        shooting->soundDistance = 10;
        AssetDatabase::Add("test/player_controller_shooting.json", std::move(shooting));
        AssetDatabase::Add("test/player_controller_texts.json", std::make_unique<PlayerUiManager>());
        auto trajectory = std::make_unique<PlayerAimTrajectory>();
        // The straight preview ends this far from the muzzle, which is where the tests' muzzle
        // plus 5 comes from.
        trajectory->TrajectoryLength = 5;
        AssetDatabase::Add("test/player_controller_trajectory.json", std::move(trajectory));
    }
    void TearDown() override {
        // The scene goes first because its components refer to settings that the asset database
        // owns; clearing the database before that would take them away from a live scene.
        SceneManager::Shutdown();
        AssetDatabase::Clear();
    }

    // Loads and activates the level, then runs one frame so that the components have started and
    // PlayerController::Instance is set before the test uses it. By default there are two
    // positions, the first with two enemies and the last empty.
    PlayerController& Start(int firstCount = 2, int positionCount = 2, const std::string& extraNodes = "") {
        SceneLoadResult r = LoadSceneText(LevelText(firstCount, positionCount, extraNodes), "player.json");
        // EXPECT rather than ASSERT, since the fatal macros can only be used in functions that
        // return void.
        EXPECT_TRUE(r.scene) << r.error;
        scene_ = SceneManager::Activate(std::move(r.scene));
        engine_.Frame(kFrame);
        EXPECT_TRUE(PlayerController::Instance);
        return *PlayerController::Instance;
    }
    Joystick& Stick() { return *scene_->FindObjectOfType<FloatingJoystick>(); }
    GameUiController& Hud() { return *GameManager::Instance->gameUiController(); }
    PlayerTestEnemy& Guard() { return *scene_->FindObjectOfType<PlayerTestEnemy>(); }
    Node& GuardHead() { return *scene_->Find("Guard/Head"); }
    // Rounded to whole frames, so 0.9 seconds is 45 frames and the time limits in the tests hold
    // to within a frame.
    void Seconds(float seconds) { engine_.RunFrames(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }

    Engine engine_;
    Scene* scene_ = nullptr;
};

// A drag of the given length straight up, or a release.
struct Step {
    // ShotEnd is not joystick input: it calls OnShootEnd on the player directly, in place of the
    // end of the shooting animation.
    enum Kind { Drag, Release, ShotEnd } kind;
    float magnitude = 0;
};

struct TransitionCase {
    const char* name;
    std::vector<Step> steps;
    PlayerState expected;
    // Compared with the shot counter, the number of callbacks and the bullets missing from the
    // level's five, so the three cannot drift apart.
    int shots;
};

class PlayerTransitionTest : public PlayerControllerTest, public ::testing::WithParamInterface<TransitionCase> {};

// The steps follow one another with no frame in between, so the state has to change inside the
// input calls themselves and not in a later update.
TEST_P(PlayerTransitionTest, FollowsTheJoystick) {
    const TransitionCase& c = GetParam();
    PlayerController& player = Start();
    int shotCallbacks = 0;
    player.onPlayerShootCallback.Add([&] { ++shotCallbacks; });
    for (const Step& step : c.steps) {
        if (step.kind == Step::Drag) Stick().ApplyDragInput({0, step.magnitude});
        else if (step.kind == Step::Release) Stick().ApplyRelease();
        else player.OnShootEnd();
    }
    EXPECT_EQ(player.State(), c.expected);
    EXPECT_EQ(player.ShotsFired(), c.shots);
    EXPECT_EQ(shotCallbacks, c.shots);
    EXPECT_EQ(GameManager::Instance->levelSettings.RemainingBullets, 5 - c.shots);
}

// The limit is 0.5 and both directions compare strictly: from cover 0.5 is not enough to step out,
// while in aim 0.5 is not short enough to step back. A release fires only above the limit, so
// releasing at exactly 0.5 ends in cover with no shot. The last case sends a zero drag during the
// shot, so that the shot's end arrives when the player is already in cover and must change
// nothing.
const TransitionCase kTransitionCases[] = {
    {"ALongDragStepsOut", {{Step::Drag, 0.6f}}, PlayerState::Pick, 0},
    {"ADragAtTheThresholdStaysInCover", {{Step::Drag, 0.5f}}, PlayerState::Cover, 0},
    {"ADragAtTheThresholdKeepsAiming", {{Step::Drag, 0.6f}, {Step::Drag, 0.5f}}, PlayerState::Pick, 0},
    {"AShortDragGoesBackToCover", {{Step::Drag, 0.6f}, {Step::Drag, 0.4f}}, PlayerState::Cover, 0},
    {"ALongReleaseFiresAndKeepsAiming", {{Step::Drag, 0.6f}, {Step::Release}}, PlayerState::Pick, 1},
    {"AReleaseAtTheThresholdDoesNotFire", {{Step::Drag, 0.6f}, {Step::Drag, 0.5f}, {Step::Release}}, PlayerState::Cover, 0},
    {"AReleaseInCoverDoesNothing", {{Step::Release}}, PlayerState::Cover, 0},
    {"TheShotEndGoesBackToCover", {{Step::Drag, 0.6f}, {Step::Release}, {Step::ShotEnd}}, PlayerState::Cover, 1},
    {"APressDuringTheShotGoesBackToCoverHarmlessly",
     {{Step::Drag, 0.6f}, {Step::Release}, {Step::Drag, 0.0f}, {Step::ShotEnd}}, PlayerState::Cover, 1},
};
// The case name becomes part of the test's name, so it has to be unique in the table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Player, PlayerTransitionTest, ::testing::ValuesIn(kTransitionCases),
                         [](const ::testing::TestParamInfo<TransitionCase>& testCase) { return testCase.param.name; });

TEST_F(PlayerControllerTest, StartWiresTheSettingsAndGivesThePlayerItsOwnAnimationSettings) {
    PlayerController& player = Start();
    ASSERT_TRUE(player.animation);
    // The player must hold a copy: these settings also remember parameter values such as isAiming,
    // and a shared object would carry them over to whoever loads the asset next.
    EXPECT_NE(player.animation.Get(), AssetDatabase::Load<PlayerAnimation>("test/player_controller_animation.json"));
    EXPECT_EQ(player.animation->transform.Get(), &player.node());
    EXPECT_EQ(player.movement->transform.Get(), &player.node());
    EXPECT_EQ(player.shooting->transfrom.Get(), &player.node());
    EXPECT_EQ(player.shooting->soundZone.Get(), scene_->Find("Rio/SoundZone"));
    ASSERT_NE(player.UiManager(), nullptr);
    EXPECT_EQ(player.UiManager()->Owner(), &player.node());
    ASSERT_EQ(player.weapon->weapons.size(), 1u);
    // The settings list only the name Gun; the node was found two levels below the player.
    EXPECT_EQ(player.weapon->weapons[0].Get(), scene_->Find("Rio/Hand/Gun"));
}

TEST_F(PlayerControllerTest, APressLetsTheBonesEaseBackAndAnArrivalLeavesThemToTheAnimation) {
    // Three positions with one enemy in the first: a single hit sends the player on, and the
    // second position is not the last, so the run ends in cover and not in a win.
    PlayerController& player = Start(1, 3);
    // Switched off first, so that the press is what turns it on.
    player.aiming->EnableSmoothResetBones = false;
    player.OnJoystickDown();
    EXPECT_TRUE(player.aiming->EnableSmoothResetBones);
    player.HeadHitEnemy(&GuardHead(), 1, {}, {});
    // Covers the second of waiting after the hit and the ten-unit run of about 0.2 seconds, with
    // time left to settle into cover.
    Seconds(2.5f);
    ASSERT_EQ(player.currentPositionIndex, 1);
    ASSERT_EQ(player.State(), PlayerState::Cover);
    EXPECT_FALSE(player.aiming->EnableSmoothResetBones);
    EXPECT_EQ(player.lastAimDirection, Vector3::zero());  // bones left to the animation in cover
}

TEST_F(PlayerControllerTest, StepsBetweenCoverAndAimPointsEachPhysicsStepOnlyWhilePlayRuns) {
    PlayerController& player = Start();
    Stick().ApplyDragInput({0, 1});
    // The drag has already put the player into aiming, so only the game state keeps it from
    // walking during these 25 frames.
    GameManager::Instance->gameState = GameState::InMenu;
    Seconds(0.5f);
    EXPECT_NEAR(player.Position().x, 0, 1e-4f);

    GameManager::Instance->gameState = GameState::InGame;
    Seconds(0.5f);
    EXPECT_NEAR(player.Position().x, 1, 1e-4f);  // reached the aim point at 5 units a second
    // A zero drag is below the limit and returns the player to cover, so the same physics steps
    // now lead back to x 0.
    Stick().ApplyDragInput({0, 0});
    Seconds(0.5f);
    EXPECT_NEAR(player.Position().x, 0, 1e-4f);
}

TEST_F(PlayerControllerTest, ThePreviewFollowsTheAimEvenWhilePausedAndHidesAtTheThresholdAndInCover) {
    PlayerController& player = Start();
    const LineRenderer& line = *player.lineRenderer;
    Stick().ApplyDragInput({0.6f, 0});
    // Movement stops in the menu, but the preview is still drawn in the frame that follows.
    GameManager::Instance->gameState = GameState::InMenu;
    engine_.Frame(kFrame);
    ASSERT_EQ(line.positionCount(), 2);
    // Read after the frame, since the muzzle moves with the player and the line starts where it
    // was when drawn.
    const Vector3 muzzle = scene_->Find("Rio/ShootPoint")->position();
    EXPECT_EQ(line.GetPosition(0), muzzle);
    EXPECT_NEAR(line.GetPosition(1).x, muzzle.x + 5, 1e-4f);  // joystick x is world X
    // The direction keeps the raw length of the drag and is not normalised. The preview does not
    // depend on that length: drags of 0.6 and 0.9 both reach the full 5 units.
    EXPECT_EQ(player.lastAimDirection, (Vector3{0.6f, 0, 0}));

    Stick().ApplyDragInput({0, 0.5f});  // exactly the minimum: still aiming, no preview
    engine_.Frame(kFrame);
    EXPECT_EQ(player.State(), PlayerState::Pick);
    EXPECT_EQ(line.positionCount(), 0);

    Stick().ApplyDragInput({0, 0.9f});
    engine_.Frame(kFrame);
    ASSERT_EQ(line.positionCount(), 2);
    EXPECT_NEAR(line.GetPosition(1).z, muzzle.z + 5, 1e-4f);  // joystick y is world Z
    Stick().ApplyDragInput({0, 0.1f});
    engine_.Frame(kFrame);
    EXPECT_EQ(player.State(), PlayerState::Cover);
    EXPECT_EQ(line.positionCount(), 0);
}

// A flick steps out and releases before any frame drew the preview.
TEST_F(PlayerControllerTest, AFlickFiresAlongTheFlickedDirection) {
    PlayerController& player = Start();
    const LineRenderer& line = *player.lineRenderer;
    Stick().ApplyDragInput({0, 0.8f});
    ASSERT_EQ(line.positionCount(), 0) << "no frame has drawn the preview yet";
    // The line was still empty after the drag, so whatever it holds below was drawn by the release
    // itself.
    Stick().ApplyRelease();
    EXPECT_EQ(player.ShotsFired(), 1);
    ASSERT_EQ(line.positionCount(), 2) << "the shot's path was drawn from the flick";
    const Vector3 muzzle = scene_->Find("Rio/ShootPoint")->position();
    EXPECT_NEAR(line.GetPosition(1).z, muzzle.z + 5, 1e-4f);
    EXPECT_NEAR(line.GetPosition(1).x, muzzle.x, 1e-4f);
}

// A release with enough input fires even when the preview holds fewer than two points: the
// bullet is spent, the shot scored and heard, and the projectile rests where it was spawned
// until it is removed.
struct ShortPathCase {
    const char* name;
    void (*prepare)(PlayerController& player);
    const char* extraNodes;  // scene roots the case needs
    int points;              // what the preview holds at the release
};

// Adds to the base level what a real shot needs: a projectile to spawn, its speeds, and curve and
// obstacle settings for the preview.
class PlayerShortPathShot : public PlayerControllerTest, public ::testing::WithParamInterface<ShortPathCase> {
protected:
    void SetUp() override {
        // Has to come first, because the assets changed below are the ones it registers.
        PlayerControllerTest::SetUp();
        // All shapes fly at 20 units a second, so a projectile that stays in place does so for
        // lack of a path and not for lack of speed.
        flight_.linearSpeed = flight_.curvedSpeed = flight_.reflectiveSpeed = 20;
        bullet_.AddComponent<ProjectileController>()->movement = &flight_;
        AssetDatabase::Load<PlayerShooting>("test/player_controller_shooting.json")->ProjectileTemplate = &bullet_;
        PlayerAimTrajectory& path = *AssetDatabase::Load<PlayerAimTrajectory>("test/player_controller_trajectory.json");
        path.overlapCheckSize = 0.1f;
        // The same layer as the Cover box in the last case, which is how that box gets to cut the
        // curve.
        path.obstacle = Layers::Mask({"Obstacle"});
        path.curveSettings = {TrajectoryCurveDirection::Left, 1, 10, 5, 1};
    }

    // The settings keep plain pointers to these two members. TearDown shuts down the scene and
    // clears the assets before the members are destroyed, so nothing is left pointing at them. The
    // template node is not part of the scene, and a search there finds spawned projectiles only.
    ProjectileMovement flight_;
    Node bullet_{"Bullet"};
};

TEST_P(PlayerShortPathShot, SpendsScoresAlertsAndRestsAtTheMuzzle) {
    const ShortPathCase& c = GetParam();
    PlayerController& player = Start(2, 2, c.extraNodes);
    GameManager& level = *GameManager::Instance;
    level.scoreList.Shoot = 10;
    level.scoreList.EnemyTracking = 3;
    // Applied after the level has started and before the first drag, so the frame below already
    // draws with the changed preview.
    c.prepare(player);
    Stick().ApplyDragInput({0, 0.8f});
    engine_.Frame(kFrame);
    Stick().ApplyRelease();
    ASSERT_EQ(player.lineRenderer->positionCount(), c.points);

    EXPECT_EQ(player.ShotsFired(), 1);
    EXPECT_EQ(player.State(), PlayerState::Pick) << "the shot plays out as any other";
    EXPECT_EQ(level.levelSettings.RemainingBullets, 4);
    EXPECT_EQ(Guard().alerts, 1) << "the guard beside the player heard it";
    // The shot earns 10 and the one enemy that starts tracking costs 3, leaving 7.
    EXPECT_EQ(level.levelSettings.Score, 10 - 3);

    const Vector3 muzzle = scene_->Find("Rio/ShootPoint")->position();
    // The projectile takes x and z from the muzzle but its height from bulletTargetY.
    const Vector3 spawn{muzzle.x, player.shooting->bulletTargetY, muzzle.z};
    std::vector<ProjectileController*> bullets = scene_->FindObjectsOfType<ProjectileController>();
    ASSERT_EQ(bullets.size(), 1u) << "a projectile was spawned";
    // A Ref turns empty when its node is destroyed, so it can still be asked after the removal,
    // where a plain pointer could not.
    Ref<Node> spawned = &bullets.front()->node();
    // In this time a projectile in flight would have gone 10 units.
    Seconds(0.5f);
    ASSERT_TRUE(spawned);
    EXPECT_LT(Vector3::Distance(spawned->position(), spawn), 1e-4f) << "it rests where it was spawned";
    Seconds(2);
    EXPECT_FALSE(spawned) << "and is removed in the end";
}

// The number at the end of each case is the preview's point count at the release: 0 where nothing
// is drawn, 1 where a curve has just its starting point. In the last case the box is centred at z
// 0.8 and 0.5 deep, so its near face is at 0.55, only 0.05 in front of the muzzle, and the curve
// stops after its first point. The box is 4 wide, so the player's short step sideways does not
// clear it.
const ShortPathCase kShortPathCases[] = {
    {"NothingDrawsThePreview", [](PlayerController& player) { player.trajectory = nullptr; }, "", 0},
    {"APreviewTypeOutsideTheThreeShapes",
     [](PlayerController& player) { player.SetTrajectoryType(static_cast<TrajectoryType>(7)); }, "", 0},
    {"ACurveOfOnePoint",
     [](PlayerController& player) {
         player.SetTrajectoryType(TrajectoryType::Curved);
         player.trajectory->curveSettings.vertexCount = 1;
     },
     "", 1},
    {"ACurveCutAtTheMuzzleByCover", [](PlayerController& player) { player.SetTrajectoryType(TrajectoryType::Curved); },
     R"({"name": "Cover", "layer": "Obstacle", "position": [0, 1.5, 0.8],
         "components": [{"component": "BoxCollider", "size": [4, 1, 0.5]}]})",
     1},
};
INSTANTIATE_TEST_SUITE_P(Player, PlayerShortPathShot, ::testing::ValuesIn(kShortPathCases),
                         [](const ::testing::TestParamInfo<ShortPathCase>& testCase) { return testCase.param.name; });

TEST_F(PlayerControllerTest, SteppingOutGrowsTheHearingRangeAndSteppingBackShrinksIt) {
    PlayerController& player = Start();
    Node& zone = *scene_->Find("Rio/SoundZone");
    Stick().ApplyDragInput({0, 1});
    Seconds(0.5f);
    EXPECT_NEAR(zone.localScale().x, 10 * player.shooting->resizeFactor, 1e-3f);
    Stick().ApplyRelease();  // fires: the zone stays while the shot plays
    Seconds(0.5f);
    EXPECT_GT(zone.localScale().x, 0);
    // The release left the player aiming while the shot played; going back to cover at its end is
    // what shrinks the zone.
    player.OnShootEnd();
    Seconds(0.5f);
    EXPECT_NEAR(zone.localScale().x, 0, 1e-3f);
}

TEST_F(PlayerControllerTest, AHitCountsOneEnemyOutAndPassesTheDamageToTheEnemyAboveTheZone) {
    PlayerController& player = Start(2);
    // The node passed in is the guard's head, while the enemy component sits on its parent, so the
    // enemy has to be looked up through the node's ancestors.
    player.HeadHitEnemy(&GuardHead(), 100, {1, 2, 3}, {0, 1, 0});
    EXPECT_EQ(player.positions[0]->EnemyCount, 1);
    ASSERT_EQ(Guard().damage, std::vector<float>{100});
    EXPECT_EQ(Guard().lastForce, (Vector3{1, 2, 3}));
    EXPECT_EQ(Guard().lastTorque, (Vector3{0, 1, 0}));

    Node* bystander = scene_->CreateNode("Crate");
    player.BodyHitEnemy(bystander, 5, {}, {});  // no enemy above it: only the count drops
    EXPECT_EQ(player.positions[0]->EnemyCount, 0);
    EXPECT_EQ(Guard().damage.size(), 1u);
}

TEST_F(PlayerControllerTest, ClearingTheLastGuardedPositionSetsOffASecondLaterAndWinsTwoSecondsAfterThat) {
    PlayerController& player = Start(2);
    // A super shot takes three enemies out of a position of two: the player sets off once.
    for (int i = 0; i < 3; ++i) player.HeadHitEnemy(&GuardHead(), 1, {}, {});
    // 45 frames, just short of the one second between the last hit and setting off.
    Seconds(0.9f);
    EXPECT_EQ(player.State(), PlayerState::Cover);
    Seconds(0.2f);
    EXPECT_EQ(player.State(), PlayerState::ChangingPositions);
    EXPECT_EQ(player.currentPositionIndex, 1);
    // Holds as soon as the run starts, since the index already points at the last position and
    // that one has no enemies.
    EXPECT_TRUE(player.IsAllEnemiesEliminatedAndLevelFinish());
    EXPECT_FALSE(CameraController::Instance->FollowPlayer);  // the camera keeps standing at the finish

    // The player set off at about 1.0 seconds, so the win is due at about 3.0: this stops at 2.9
    // and the next wait at 3.1.
    Seconds(1.8f);
    EXPECT_EQ(Hud().outcome(), LevelOutcome::None);
    Seconds(0.2f);
    EXPECT_EQ(Hud().outcome(), LevelOutcome::Won);
    // Still 1 after three hits on two enemies, so the extra hit did not start a second move.
    EXPECT_EQ(player.currentPositionIndex, 1);
}

TEST_F(PlayerControllerTest, TheCameraFollowsTheRunAndRestsWhereTheRunEnds) {
    // Of three positions the second still holds an enemy, which keeps the win out of this test and
    // lets the camera follow the run.
    PlayerController& player = Start(1, 3);
    CameraController& camera = *CameraController::Instance;
    CameraShake& shake = *camera.GetComponent<CameraShake>();
    player.HeadHitEnemy(&GuardHead(), 1, {}, {});
    Seconds(1.1f);
    ASSERT_EQ(player.State(), PlayerState::ChangingPositions);
    EXPECT_TRUE(camera.FollowPlayer);
    // The shake is off while the camera follows, so the two do not both set its position.
    EXPECT_FALSE(shake.isOn());

    // Created before the run ends, because the message to catch is logged at that moment.
    LogCapture log;
    Seconds(1.0f);  // 10 units at 50 a second
    EXPECT_EQ(player.State(), PlayerState::Cover);
    EXPECT_TRUE(log.Contains("Camera Canceled"));
    EXPECT_FALSE(camera.FollowPlayer);
    EXPECT_TRUE(shake.isOn());
    // The rest position has to be taken anew after the run; the old one would belong to the place
    // the camera has left.
    EXPECT_EQ(shake.restPosition, camera.node().localPosition());
    // It followed to the end of the path (a step behind: it moves before the player does)
    // and stands there while the player walks into cover.
    EXPECT_NEAR(camera.Position().z, 10 - 5, 1.1f);
    EXPECT_NEAR(player.Position().z, 10, 1e-4f);
    EXPECT_EQ(Hud().outcome(), LevelOutcome::None);
}

TEST_F(PlayerControllerTest, ASurrenderWithinTheSecondAfterTheLastHitStaysAndLosesOnce) {
    PlayerController& player = Start(1);
    int surrenders = 0;
    player.OnPlayerSurrenderEvent.Add([&] { ++surrenders; });
    // The only enemy is out, so a move to the next position is now due one second later, and the
    // surrender falls in between.
    player.HeadHitEnemy(&GuardHead(), 1, {}, {});
    Seconds(0.5f);
    player.Surrender();
    player.Surrender();  // a second enemy spots the player too
    // The event is raised for each call, even though the loss below happens once.
    EXPECT_EQ(surrenders, 2);
    EXPECT_TRUE(player.animation->AnimatorParametresNames.isSurendered.value);
    Seconds(0.6f);  // the move-on step came due and did nothing
    EXPECT_EQ(player.State(), PlayerState::Surrender);
    EXPECT_EQ(player.currentPositionIndex, 0);
    // 0.6 seconds after the surrender the loss is still pending; half a second later it has
    // arrived.
    EXPECT_EQ(Hud().outcome(), LevelOutcome::None);
    Seconds(0.5f);
    EXPECT_EQ(Hud().outcome(), LevelOutcome::Lost);
    EXPECT_EQ(scene_->Find("Rio/Hand/Gun"), nullptr);  // dropped loose half a second after the surrender

    // Surrender is final: the joystick and the shot end are ignored.
    Stick().ApplyDragInput({0, 1});
    Stick().ApplyRelease();
    player.OnShootEnd();
    EXPECT_EQ(player.State(), PlayerState::Surrender);
    EXPECT_EQ(player.ShotsFired(), 0);
    // Long enough for a win or a late move to show up if one were still scheduled.
    Seconds(3);
    EXPECT_EQ(Hud().outcome(), LevelOutcome::Lost);
}

}  // namespace
}  // namespace hm
