// Firing a shot: the path flattened to the bullet height, the projectile's hit rules, the
// noise that alerts enemies in hearing range, the bullet and score counters, the camera
// shake; and the hearing-range visual that grows and shrinks while the player aims.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "enemy/enemy_target.hpp"
#include "enemy/enemy_ui_manager.hpp"
#include "enemy/player_ui_manager.hpp"
#include "hud/game_ui_controller.hpp"
#include "level/game_manager.hpp"
#include "platform/app/engine.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/core/log.hpp"
#include "platform/core/time.hpp"
#include "platform/ui/text.hpp"
#include "platform/render/camera_shake.hpp"
#include "player/player_controller.hpp"
#include "player/player_shooting.hpp"
#include "projectile/projectile_controller.hpp"

namespace hm {

// An enemy that hears shots: it counts the alerts it gets and shows its texts.
class ShootingTestEnemy : public EnemyTarget {
    HM_COMPONENT(ShootingTestEnemy)
public:
    bool dead = false;
    // Counts calls and keeps no tracking state, so a second alert to the same enemy shows as 2.
    int alerts = 0;
    // Set by the fixture once the scene is loaded. The managers themselves are owned by
    // enemyTexts_.
    Ref<EnemyUiManager> texts;
    // Lets the scene text set the flag, which is how the Dead node starts out dead.
    void Fields(FieldVisitor& f) override { f("dead", dead); }
    void TakeDamage(float, Vector3, Vector3) override {}
    bool IsDead() const override { return dead; }
    void ToTrackingMode() override { ++alerts; }
    EnemyUiManager* UiManager() const override { return texts.Get(); }
};
// The scene text names this class as a component, so it has to be registered before kLevel is
// loaded.
HM_REGISTER_COMPONENT(ShootingTestEnemy)

namespace {

// The player at the origin hears 10 units far: Near and Edge (exactly at 10) hear a shot,
// Far does not, Dead cannot.
constexpr const char* kLevel = R"({"nodes": [
  {"name": "Level", "components": [{"component": "GameManager",
     "levelSettings": {"RemainingBullets": 3, "Score": 0},
     "scoreList": {"Shoot": 10, "KillEnemy": 100, "RemainingBullet": 50, "EnemyTracking": 20}}],
   "children": [{"name": "Hud", "components": [{"component": "GameUiController"}]}]},
  {"name": "Player", "components": [{"component": "PlayerController", "imISelected": true}], "children": [
    {"name": "ShootPoint", "position": [0.3, 1.2, 0.5]},
    {"name": "SoundZone", "scale": [0, 0, 0]}]},
  {"name": "Camera", "components": [{"component": "CameraShake"}]},
  {"name": "Near", "position": [3, 0, 4], "components": [{"component": "ShootingTestEnemy"}]},
  {"name": "Edge", "position": [0, 0, 10], "components": [{"component": "ShootingTestEnemy"}]},
  {"name": "Far", "position": [0, 0, 10.5], "components": [{"component": "ShootingTestEnemy"}]},
  {"name": "Dead", "position": [1, 0, 1], "components": [{"component": "ShootingTestEnemy", "dead": true}]}
]})";

// PlayerShooting is a plain member here and no component of the scene, so SetUp gives it by hand
// the template, settings and nodes it works with. The raw pointers to nodes, level and HUD borrow
// from the active scene.
class Shooting : public ::testing::Test {
protected:
    void SetUp() override {
        SceneLoadResult r = LoadSceneText(kLevel, "tests/shooting_level.json");
        // A fatal failure in SetUp keeps the test body from running, so no test uses the pointers
        // set below when the level did not load.
        ASSERT_TRUE(r.scene) << r.error;
        scene_ = SceneManager::Activate(std::move(r.scene));
        // The components have to start before GameManager::Instance and its HUD are read.
        engine_.Frame(kFrame);
        level_ = GameManager::Instance.Get();
        ASSERT_TRUE(level_);
        hud_ = level_->gameUiController();
        ASSERT_TRUE(hud_);
        player_ = scene_->Find("Player");
        muzzle_ = scene_->Find("Player/ShootPoint");
        zone_ = scene_->Find("Player/SoundZone");

        // The template lives outside the scene. Bullets() searches the scene, so it finds the
        // spawned copies and not this node.
        template_ = std::make_unique<Node>("Bullet");
        template_->AddComponent<ProjectileController>();
        shooting_.ProjectileTemplate = template_.get();
        shooting_.HitForce = 40;
        shooting_.HitTorque = 8;
        shooting_.targetPart = EnemyParts::Body;
        // Matches the distances in kLevel: Near at (3, 0, 4) is 5 units away, Edge is exactly 10
        // away and Far is 10.5 away.
        shooting_.soundDistance = 10;
        shooting_.Init(player_, zone_);

        // One text panel for both kinds of news; the player's and each enemy's manager.
        panel_ = std::make_unique<Node>("Panel");
        panel_->AddComponent<ui::Text>();
        // Gains and losses share one panel, so Texts() finds both kinds by looking for ui::Text.
        // The panel is outside the scene too, so it does not count as a popped text.
        playerTexts_.PositiveCanvas = playerTexts_.NegativeCanvas = panel_.get();
        playerTexts_.Init(player_);
        player_->GetComponent<PlayerController>()->uiManager = &playerTexts_;
        for (ShootingTestEnemy* enemy : scene_->FindObjectsOfType<ShootingTestEnemy>()) {
            // Each manager is allocated on its own, so the address stored in enemy->texts stays
            // valid when the vector grows.
            auto& texts = enemyTexts_.emplace_back(std::make_unique<EnemyUiManager>());
            texts->PositiveCanvas = texts->NegativeCanvas = panel_.get();
            texts->Init(&enemy->node());
            enemy->texts = texts.get();
        }
    }

    // The texts popped so far, by where they were placed (two units over their owner).
    std::vector<std::pair<std::string, Vector3>> Texts() const {
        std::vector<std::pair<std::string, Vector3>> out;
        for (ui::Text* text : scene_->FindObjectsOfType<ui::Text>()) out.emplace_back(text->text, text->node().position());
        return out;
    }

    int Alerts(const char* name) const { return scene_->Find(name)->GetComponent<ShootingTestEnemy>()->alerts; }
    ProjectileController& TemplateBullet() const { return *template_->GetComponent<ProjectileController>(); }
    std::vector<ProjectileController*> Bullets() const {
        std::vector<ProjectileController*> out;
        for (ProjectileController* c : scene_->FindObjectsOfType<ProjectileController>()) out.push_back(c);
        return out;
    }
    // Both heights, 1.2 and 0.4, differ from the bullet height, so a path that was not flattened
    // would show in the height checks.
    void ShootTwoPoints() {
        shooting_.Shoot(TrajectoryType::Curved, {{0.3f, 1.2f, 0.5f}, {2, 0.4f, 9}}, muzzle_);
    }

    static constexpr float kFrame = 1.0f / 60;
    Engine engine_;
    Scene* scene_ = nullptr;
    GameManager* level_ = nullptr;
    GameUiController* hud_ = nullptr;
    Node* player_ = nullptr;
    Node* muzzle_ = nullptr;
    Node* zone_ = nullptr;
    // Owned here because no scene does; shooting_ holds just a reference to it.
    std::unique_ptr<Node> template_;
    std::unique_ptr<Node> panel_;
    PlayerUiManager playerTexts_;
    std::vector<std::unique_ptr<EnemyUiManager>> enemyTexts_;
    PlayerShooting shooting_;
};

// The middle point comes down from 3 and the last one goes up from 0.4, both to 1.7, while x and z
// stay as given.
TEST_F(Shooting, TheShotFliesTheFlattenedPathFromTheMuzzleWithTheShootersHitRules) {
    LogCapture log;
    shooting_.Shoot(TrajectoryType::Curved, {{0.3f, 1.2f, 0.5f}, {1, 3, 4}, {2, 0.4f, 9}}, muzzle_);
    // The log line holds the override flag and a height, which is 0 while no override is set.
    EXPECT_TRUE(log.Contains("False : 0"));
    const std::vector<ProjectileController*> bullets = Bullets();
    ASSERT_EQ(bullets.size(), 1u);
    ProjectileController& bullet = *bullets[0];
    EXPECT_EQ(bullet.movementType, TrajectoryType::Curved);
    EXPECT_EQ(bullet.pathPositions,
              (std::vector<Vector3>{{0.3f, 1.7f, 0.5f}, {1, 1.7f, 4}, {2, 1.7f, 9}}));
    // An ordinary shot may hit one enemy; compare the super shot below.
    EXPECT_EQ(bullet.hitCount, 1);
    EXPECT_EQ(bullet.targetPart, EnemyParts::Body);
    EXPECT_EQ(bullet.HitForce, 40);
    EXPECT_EQ(bullet.HitTorque, 8);
    EXPECT_EQ(bullet.node().position(), (Vector3{0.3f, 1.7f, 0.5f}));
    EXPECT_EQ(bullet.node().rotation(), Quaternion::identity());
    EXPECT_EQ(TemplateBullet().pathPositions, bullet.pathPositions) << "the template keeps the last shot";
}

// The override is added to the normal height: 1.7 + 0.5 = 2.2, for each path point and for the
// place where the bullet appears.
TEST_F(Shooting, TheLevelsHeightOverrideRaisesThePathAndTheSpawnPoint) {
    LogCapture log;
    shooting_.SetTemporaryBulletTargetY(0.5f);
    EXPECT_TRUE(shooting_.temporaryYTarget.isActive);
    ShootTwoPoints();
    EXPECT_TRUE(log.Contains("True : 2.2"));
    ProjectileController& bullet = *Bullets().at(0);
    // The height is a float sum, so it is compared with a small tolerance and not bit for bit.
    for (Vector3 p : bullet.pathPositions) EXPECT_FLOAT_EQ(p.y, 2.2f);
    EXPECT_FLOAT_EQ(bullet.node().position().y, 2.2f);

    // An offset of zero switches the override off, which brings the height back to 1.7.
    shooting_.SetTemporaryBulletTargetY(0);
    EXPECT_FALSE(shooting_.temporaryYTarget.isActive);
    EXPECT_FLOAT_EQ(shooting_.BulletHeight(), 1.7f);
}

// The hit count is the largest int, so in practice it does not run out.
TEST_F(Shooting, ASuperShotMayHitEveryEnemy) {
    shooting_.IsInSuperShootMode = true;
    ShootTwoPoints();
    EXPECT_EQ(Bullets().at(0)->hitCount, 2147483647);
}

// The shot earns 10 and each of the two enemies that hear it costs 20, so the score becomes -30.
// Nothing stops it at zero, and the second shot takes it to -60.
TEST_F(Shooting, AnUnsilencedShotAlertsTheLivingEnemiesInHearingRangeAtAPenaltyEach) {
    ShootTwoPoints();
    EXPECT_EQ(Alerts("Near"), 1);
    EXPECT_EQ(Alerts("Edge"), 1) << "exactly at the hearing range";
    EXPECT_EQ(Alerts("Far"), 0);
    EXPECT_EQ(Alerts("Dead"), 0);
    EXPECT_EQ(level_->levelSettings.Score, 10 - 2 * 20);
    using Popped = std::vector<std::pair<std::string, Vector3>>;
    // The shot's own score comes last because the alerts are handled first. Each text sits two
    // units above its owner: Near at (3, 0, 4) gives (3, 2, 4) and the player at the origin gives
    // (0, 2, 0).
    EXPECT_EQ(Texts(), (Popped{{"-20 !!", {3, 2, 4}}, {"-20 !!", {0, 2, 10}}, {"+10", {0, 2, 0}}}))
        << "the alerts over both hearing enemies, in the order the scene lists them, then the shot's score";
    ShootTwoPoints();
    EXPECT_EQ(Alerts("Near"), 2) << "an enemy already tracking is alerted (and costs) again";
    EXPECT_EQ(level_->levelSettings.Score, 2 * (10 - 2 * 20));
}

// Silence removes the alerts and their penalty and nothing else: the bullets go from 3 to 2, the
// score gains its 10, and one shake starts.
TEST_F(Shooting, ASilencedShotAlertsNobodyButIsStillSpentScoredAndFelt) {
    shooting_.IsInSilenceMode = true;
    ShootTwoPoints();
    EXPECT_EQ(Alerts("Near") + Alerts("Edge"), 0);
    EXPECT_EQ(level_->levelSettings.Score, 10);
    EXPECT_EQ(Texts().size(), 1u) << "only the shot's score";
    EXPECT_EQ(level_->levelSettings.RemainingBullets, 2);
    EXPECT_EQ(hud_->bulletCount(), 2);
    EXPECT_EQ(CameraShake::Instance->activeShakes(), 1);
    EXPECT_EQ(Bullets().size(), 1u);
}

// No frame runs between the shots, so the three shakes are all still active at the end: a new
// shake adds to the running ones and does not replace them.
TEST_F(Shooting, EveryShotSpendsABulletAndShakesTheCamera) {
    for (int shot = 1; shot <= 3; ++shot) {
        ShootTwoPoints();
        EXPECT_EQ(level_->levelSettings.RemainingBullets, 3 - shot);
        EXPECT_EQ(hud_->bulletCount(), 3 - shot) << "the HUD is told at once";
    }
    EXPECT_EQ(CameraShake::Instance->activeShakes(), 3);
}

// Without a template no projectile can appear, but the bullet is still spent, 3 to 2. The log
// names the settings file so that whoever edits it can find the empty entry.
TEST_F(Shooting, WithoutATemplateTheShotStillCountsAndTheFileIsNamed) {
    LogCapture log;
    shooting_.SetAssetPath("settings/rio_shooting.json");
    shooting_.ProjectileTemplate = nullptr;
    ShootTwoPoints();
    EXPECT_TRUE(Bullets().empty());
    EXPECT_TRUE(log.Contains("settings/rio_shooting.json"));
    EXPECT_EQ(level_->levelSettings.RemainingBullets, 2);
}

// Ten frames are about 0.17 s, so the zone is still growing; twenty more bring it to 0.5 s, past
// the 0.3 s the growth takes.
TEST_F(Shooting, TheSoundZoneGrowsToTheHearingRangeAndShrinksInUnscaledTime) {
    Time::SetTimeScale(0);  // slow motion at its extreme does not hold the animation
    shooting_.DisplaySoundZone();
    engine_.RunFrames(10, kFrame);
    EXPECT_GT(zone_->localScale().x, 0.0f);
    EXPECT_LT(zone_->localScale().x, 2.7f) << "must not be full size before 0.3 s";
    engine_.RunFrames(20, kFrame);
    // Full size is the hearing range times 0.27, so a range of 10 gives a scale of 2.7.
    EXPECT_NEAR(zone_->localScale().x, 10 * 0.27f, 1e-4f);
    EXPECT_NEAR(zone_->localScale().z, 10 * 0.27f, 1e-4f);
    shooting_.HideSoundZone();
    engine_.RunFrames(30, kFrame);
    EXPECT_EQ(zone_->localScale(), Vector3::zero());
    // The time scale is global, so it is set back for the tests that follow.
    Time::SetTimeScale(1);
}

// The zone starts at scale one, not zero, so the test can tell a display that leaves the zone
// alone from one that resets it. Hiding ignores both conditions, so a zone that is already visible
// can still go away.
TEST_F(Shooting, TheSoundZoneStaysSmallWhenSilencedOrWithoutRangeButAlwaysShrinks) {
    struct Case {
        const char* name;
        bool silenced;
        float distance;
    };
    // Each case switches off one condition alone: the silenced one keeps its range of 10, and the
    // one without range is not silenced.
    for (Case c : {Case{"silenced", true, 10}, Case{"no range", false, 0}}) {
        shooting_.IsInSilenceMode = c.silenced;
        shooting_.soundDistance = c.distance;
        zone_->SetLocalScale(Vector3::one());
        shooting_.DisplaySoundZone();
        engine_.RunFrames(30, kFrame);
        EXPECT_EQ(zone_->localScale(), Vector3::one()) << c.name;
        shooting_.HideSoundZone();
        engine_.RunFrames(30, kFrame);
        EXPECT_EQ(zone_->localScale(), Vector3::zero()) << c.name;
    }
}

// Hiding starts after 5 frames, about 0.08 s into the growth. Half a second later both animations
// would be over, so a growth that kept writing the scale would leave it above zero.
TEST_F(Shooting, AQuickStepOutAndBackEndsAtTheLastSizeAskedFor) {
    shooting_.DisplaySoundZone();
    engine_.RunFrames(5, kFrame);
    shooting_.HideSoundZone();
    engine_.RunFrames(30, kFrame);
    EXPECT_EQ(zone_->localScale(), Vector3::zero());
}

}  // namespace
}  // namespace hm
