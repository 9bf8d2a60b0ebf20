// Bullets in a small range: which hit zones count for each kind of projectile, what a wall
// does to them, when they are removed, and what the player's surrender takes away.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "enemy/enemy_target.hpp"
#include "platform/app/engine.hpp"
#include "platform/assets/instantiate.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/core/layers.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/sphere_collider.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "player/player_controller.hpp"
#include "projectile/bowi_projectile_controller.hpp"
#include "projectile/projectile_controller.hpp"
#include "projectile/thomas_projectile_controller.hpp"

namespace hm {

// An enemy as the player's side sees it: it records the damage it takes.
class ProjectileTestEnemy : public EnemyTarget {
    // Needed with the registration below so that the scene text can name this type as a component.
    HM_COMPONENT(ProjectileTestEnemy)
public:
    struct Damage {
        float amount;
        Vector3 force;
        Vector3 torque;
    };
    // One entry for each call, so its size shows how many hits were counted and not only that one
    // was.
    std::vector<Damage> damage;
    void TakeDamage(float amount, Vector3 Force, Vector3 Torque) override { damage.push_back({amount, Force, Torque}); }
    // Dead from the first hit on, whatever the amount.
    bool IsDead() const override { return !damage.empty(); }
    void ToTrackingMode() override {}
};
// Placed outside the unnamed namespace, after the class is complete. The range's JSON refers to
// the enemy by this name, so loading it depends on the registration.
HM_REGISTER_COMPONENT(ProjectileTestEnemy)

namespace {

// Bullets fly along +Z at height 1.7. Enemy A stands at z 4 with its body zone in front of
// its head zone; enemy B at z 8; a crate off to the side at x 3; the wall at z 12.
constexpr const char* kRange = R"({"nodes": [
  {"name": "Player", "components": [{"component": "PlayerController", "imISelected": true}]},
  {"name": "EnemyA", "position": [0, 0, 4], "components": [{"component": "ProjectileTestEnemy"}], "children": [
    {"name": "Body", "tag": "enemy_body", "layer": "EnemyBody", "position": [0, 1.7, -0.6],
     "components": [{"component": "BoxCollider", "isTrigger": true, "size": [0.5, 0.5, 0.5]}]},
    {"name": "Head", "tag": "enemy_head", "layer": "EnemyHead", "position": [0, 1.7, 0],
     "components": [{"component": "BoxCollider", "isTrigger": true, "size": [0.5, 0.5, 0.5]}]}]},
  {"name": "EnemyB", "position": [0, 0, 8], "components": [{"component": "ProjectileTestEnemy"}], "children": [
    {"name": "Head", "tag": "enemy_head", "layer": "EnemyHead", "position": [0, 1.7, 0],
     "components": [{"component": "BoxCollider", "isTrigger": true, "size": [0.5, 0.5, 0.5]}]}]},
  {"name": "Sign", "tag": "Untagged", "position": [-3, 1.7, 4],
   "components": [{"component": "BoxCollider", "isTrigger": true, "size": [0.5, 0.5, 0.5]}]},
  {"name": "Crate", "position": [3, 1.7, 4], "components": [{"component": "BoxCollider", "size": [1, 1, 1]}]},
  {"name": "Wall", "layer": "Obstacle", "position": [0, 1.7, 12],
   "components": [{"component": "BoxCollider", "size": [20, 4, 1]}]}
]})";

constexpr float kFrame = 1.0f / 50;  // one physics step a frame

// Selects which controller the template gets; everything else on the template is the same for each
// kind.
enum class Kind { Ordinary, Bowi, Thomas };

// Run with the projectile's body dynamic (without gravity) and kinematic: walls and zones
// must be met either way.
class ProjectileRange : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        SceneLoadResult r = LoadSceneText(kRange, "tests/projectile_range.json");
        ASSERT_TRUE(r.scene) << r.error;
        scene_ = SceneManager::Activate(std::move(r.scene));
        player_ = scene_->Find("Player")->GetComponent<PlayerController>();
        // The controller found in the scene must also be the shared instance, or a surrender
        // raised on it might not be the one the bullets listen to.
        ASSERT_EQ(PlayerController::Instance.Get(), player_);
        enemyA_ = scene_->Find("EnemyA")->GetComponent<ProjectileTestEnemy>();
        enemyB_ = scene_->Find("EnemyB")->GetComponent<ProjectileTestEnemy>();
        // All three speeds are 10, so distance along the path is ten times the elapsed time: after
        // 0.6 s a bullet has flown 6 units, whichever movement type it uses.
        flight_.linearSpeed = 10;
        flight_.reflectiveSpeed = 10;
        flight_.curvedSpeed = 10;
        flight_.collideObsDestroyAfter = 0.4f;
    }

    // A projectile template as a character's prefab holds it: the component, a small solid
    // sphere, a body without gravity and a mesh on a child.
    void MakeTemplate(Kind kind) {
        // Replaces and destroys any earlier template, while clones already fired stay in the
        // scene. The template itself is not part of the scene and does not fly; bullet_ points
        // into it and is set again for each kind.
        template_ = std::make_unique<Node>("Bullet");
        template_->SetLayer(Layers::NameToLayer("Projectile"));
        switch (kind) {
            case Kind::Ordinary: bullet_ = template_->AddComponent<ProjectileController>(); break;
            case Kind::Bowi: bullet_ = template_->AddComponent<BowiProjectileController>(); break;
            case Kind::Thomas: bullet_ = template_->AddComponent<ThomasProjectileController>(); break;
        }
        template_->AddComponent<SphereCollider>()->SetRadius(0.1f);
        auto* body = template_->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        // The test parameter: true gives a kinematic body, false a dynamic one.
        body->SetKinematic(GetParam());
        auto mesh = std::make_unique<Node>("Mesh");
        mesh->AddComponent<MeshFilter>();
        mesh->AddComponent<MeshRenderer>();
        template_->AddChild(std::move(mesh));
        // The template refers to the fixture's shared settings. Each fired clone ends up with a
        // movement of its own, which the last test checks.
        bullet_->movement = &flight_;
        bullet_->WallsMask = Layers::Mask({"Obstacle"});
        bullet_->HitForce = 5;
        bullet_->HitTorque = 2;
    }

    // Fires a clone of the template along `path` (from its first point), as the shooter does.
    Node* Fire(TrajectoryType type, std::vector<Vector3> path, int hitCount = 1,
               EnemyParts part = EnemyParts::Head) {
        // The shot's settings are written to the template before it is cloned, so the clone
        // carries them from the start. Each call overwrites the previous values. The path must not
        // be empty, because its first point is where the clone is placed.
        bullet_->movementType = type;
        bullet_->pathPositions = path;
        bullet_->hitCount = hitCount;
        bullet_->targetPart = part;
        return Instantiate(*template_, *scene_, path.front(), Quaternion::identity());
    }

    // Straight along +Z from z 0 to `endZ`.
    Node* FireStraight(float endZ, int hitCount = 1, EnemyParts part = EnemyParts::Head) {
        return Fire(TrajectoryType::Linear, {{0, 1.7f, 0}, {0, 1.7f, endZ}}, hitCount, part);
    }

    // Finds the derived Bowi and Thomas controllers as well, through their base class. The node
    // must have one, since the result is dereferenced unchecked.
    static ProjectileController& ControllerOf(Node* node) { return *node->GetComponent<ProjectileController>(); }
    static std::vector<std::string> HitNames(const ProjectileController& c) {
        std::vector<std::string> names;
        // Keeps the order in which zones were hit. A zone whose node has been destroyed is listed
        // as a placeholder instead of being dereferenced.
        for (const Ref<Node>& zone : c.cantHitAgain) names.push_back(zone ? zone->Path() : "(gone)");
        return names;
    }
    static bool MeshShown(Node* node) { return node->GetComponentInChildren<MeshRenderer>()->enabled(); }

    // Adding a half rounds to the nearest frame, so a quotient that comes out just below a whole
    // number does not lose a step. Run(0.6f) is 30 frames and Run(kFrame) is exactly one.
    void Run(float seconds) { engine_.RunFrames(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }

    Engine engine_;
    // Not owned here: the scene was handed over to the scene manager in SetUp.
    Scene* scene_ = nullptr;
    PlayerController* player_ = nullptr;
    ProjectileTestEnemy* enemyA_ = nullptr;
    ProjectileTestEnemy* enemyB_ = nullptr;
    // Declared before the template that points to it, so it is destroyed after that template.
    ProjectileMovement flight_;
    std::unique_ptr<Node> template_;
    ProjectileController* bullet_ = nullptr;
};

TEST_P(ProjectileRange, AHeadBulletFliesThroughTheBodyZoneAndEndsInTheHead) {
    MakeTemplate(Kind::Ordinary);
    Ref<Node> shot(FireStraight(20));
    // The head zone starts at z 3.75, so a sphere of radius 0.1 reaches it at about z 3.65, or
    // 0.37 s. Removal follows 0.4 s later, at about 0.77 s: the bullet still exists at 0.6 s and
    // is gone by 1.1 s.
    Run(0.6f);  // past enemy A, short of enemy B
    ASSERT_TRUE(shot);
    ProjectileController& c = ControllerOf(shot.Get());
    EXPECT_EQ(HitNames(c), (std::vector<std::string>{"EnemyA/Head"}));
    EXPECT_EQ(c.hitCount, 0);
    ASSERT_EQ(enemyA_->damage.size(), 1u);
    EXPECT_EQ(enemyA_->damage[0].amount, 100);
    EXPECT_NEAR(enemyA_->damage[0].force.z, 5, 1e-4f) << "along the flight, times HitForce";
    EXPECT_NEAR(enemyA_->damage[0].torque.z, 2, 1e-4f);
    EXPECT_TRUE(enemyB_->damage.empty());
    EXPECT_EQ(shot->parent(), scene_->Find("EnemyA/Head")) << "carried by the enemy";
    // A spent bullet is hidden and stops colliding at once, but its node remains until the delay
    // has passed, so its state can still be read here.
    EXPECT_FALSE(MeshShown(shot.Get()));
    EXPECT_FALSE(shot->GetComponent<SphereCollider>()->enabled());
    EXPECT_FALSE(c.IsSubscribedToSurrender());
    Run(0.5f);
    EXPECT_FALSE(shot) << "removed after collideObsDestroyAfter";
}

TEST_P(ProjectileRange, ABodyBulletCountsTheBodyZone) {
    MakeTemplate(Kind::Ordinary);
    // Same flight as the head shot, but the body zone begins at z 3.15 and is met first. With a
    // count of one the bullet ends there, so the head behind it adds no second hit.
    Ref<Node> shot(FireStraight(20, 1, EnemyParts::Body));
    Run(0.6f);
    ASSERT_TRUE(shot);
    EXPECT_EQ(HitNames(ControllerOf(shot.Get())), (std::vector<std::string>{"EnemyA/Body"}));
    EXPECT_EQ(enemyA_->damage.size(), 1u);
}

TEST_P(ProjectileRange, ASuperShotHitsEveryZoneOnItsWayOnceAndFliesOn) {
    MakeTemplate(Kind::Ordinary);
    // Through both heads, back through B's head, and on to the far side of B again.
    Ref<Node> shot(Fire(TrajectoryType::Reflective,
                        {{0, 1.7f, 0}, {0, 1.7f, 9}, {0, 1.7f, 7}, {0, 1.7f, 9.5f}}, 2147483647));
    // The legs are 9, 2 and 2.5 long, 13.5 in all. After 13 units the bullet is on the last leg at
    // z 9, past the back of B's head at 8.25 and half a unit from the end.
    Run(1.3f);  // back out of B's head the second time, short of the end
    ASSERT_TRUE(shot);
    ProjectileController& c = ControllerOf(shot.Get());
    EXPECT_EQ(HitNames(c), (std::vector<std::string>{"EnemyA/Head", "EnemyB/Head"}));
    // Each counted zone takes one from the count. Starting at the largest int, two hits leave it
    // far from zero, so the bullet flies on. The body zone is passed too, but costs nothing
    // because the target part is the head.
    EXPECT_EQ(c.hitCount, 2147483647 - 2);
    EXPECT_EQ(enemyA_->damage.size(), 1u);
    EXPECT_EQ(enemyB_->damage.size(), 1u) << "re-entering a zone counts once";
    EXPECT_TRUE(MeshShown(shot.Get())) << "still flying";
}

TEST_P(ProjectileRange, UntaggedTriggersAreIgnoredWithoutATrace) {
    MakeTemplate(Kind::Ordinary);
    // The sign's trigger spans z 3.75 to 4.25 on this line, so the bullet passes right through it.
    // It must neither enter the list of zones hit nor use up the single hit.
    Ref<Node> shot(Fire(TrajectoryType::Reflective, {{-3, 1.7f, 2}, {-3, 1.7f, 6}}, 1, EnemyParts::Head));
    Run(0.6f);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(ControllerOf(shot.Get()).cantHitAgain.empty());
    EXPECT_EQ(ControllerOf(shot.Get()).hitCount, 1);
}

TEST_P(ProjectileRange, AWallEndsAStraightBulletWhichIsThenRemoved) {
    MakeTemplate(Kind::Ordinary);
    Ref<Node> shot(Fire(TrajectoryType::Linear, {{0, 1.7f, 9}, {0, 1.7f, 14}}));
    // Contact comes with the centre at about z 11.4, after 0.24 s, so the removal is due at about
    // 0.64 s. The bullet is still there at 0.4 s and gone at 0.9 s.
    Run(0.4f);  // meets the wall's face at z 11.5
    ASSERT_TRUE(shot);
    ProjectileController& c = ControllerOf(shot.Get());
    EXPECT_FALSE(c.NotCollisionEntered);
    EXPECT_FALSE(c.movement->canMove());
    EXPECT_FALSE(MeshShown(shot.Get()));
    EXPECT_FALSE(c.IsSubscribedToSurrender());
    EXPECT_LT(shot->position().z, 11.6f) << "stopped at the wall";
    Run(0.5f);
    EXPECT_FALSE(shot);
}

TEST_P(ProjectileRange, TouchingSomethingThatIsNoWallNeitherStopsNorEndsTheBullet) {
    MakeTemplate(Kind::Ordinary);
    // Grazes the crate on its way and comes to rest in open space.
    Ref<Node> shot(Fire(TrajectoryType::Linear, {{2.5f, 1.7f, 0}, {2.5f, 1.7f, 8}}));
    Run(1.0f);
    ASSERT_TRUE(shot);
    ProjectileController& c = ControllerOf(shot.Get());
    // Cleared by any solid contact, not just by walls. It also ends the subscription to the
    // surrender, while movement carries on.
    EXPECT_FALSE(c.NotCollisionEntered);
    EXPECT_TRUE(c.movement->canMove());
    EXPECT_FALSE(c.IsSubscribedToSurrender());
    Run(2.0f);
    ASSERT_TRUE(shot) << "arrived, but after a solid contact the arrival check leaves it";
    EXPECT_TRUE(c.movement->ReachedToTargetPoint());
    // Raised directly to show that this bullet has no listener left. The following frame gives a
    // removal, if one were requested, time to happen.
    player_->OnPlayerSurrenderEvent.Invoke();
    Run(kFrame);
    EXPECT_TRUE(shot) << "no longer listening for the surrender";
}

TEST_P(ProjectileRange, ABulletEndingInOpenSpaceGoesAtTheLaterOfArrivalAndOneSecond) {
    MakeTemplate(Kind::Ordinary);
    // Both paths keep clear of every zone and solid, so only arrival and the one-second minimum
    // decide. The checks fall at 0.9, 1.1, 1.4 and 1.6 s: the quick bullet goes between the first
    // two, the slow one between the last two.
    Ref<Node> quick(Fire(TrajectoryType::Linear, {{-6, 1.7f, 0}, {-6, 1.7f, 2}}));  // arrives at 0.2 s
    Ref<Node> slow(Fire(TrajectoryType::Linear, {{6, 1.7f, 0}, {6, 1.7f, -15}}));   // arrives at 1.5 s
    Run(0.9f);
    EXPECT_TRUE(quick) << "must not be gone before a second";
    Run(0.2f);
    EXPECT_FALSE(quick);
    EXPECT_TRUE(slow);
    Run(0.3f);
    EXPECT_TRUE(slow) << "still flying";
    Run(0.2f);
    EXPECT_FALSE(slow) << "removed on arrival";
}

TEST_P(ProjectileRange, TheSurrenderRemovesBulletsInFlightButNotStuckOnes) {
    MakeTemplate(Kind::Bowi);
    Ref<Node> stuck(Fire(TrajectoryType::Linear, {{5, 1.7f, 9}, {5, 1.7f, 14}}));
    Run(0.5f);
    ASSERT_TRUE(stuck);
    // Swapping the template leaves the arrow already in the wall alone, so both kinds are in the
    // scene when the surrender comes.
    MakeTemplate(Kind::Ordinary);
    Ref<Node> flying(Fire(TrajectoryType::Linear, {{-5, 1.7f, 0}, {-5, 1.7f, 30}}));
    Run(0.2f);
    player_->Surrender();
    // One frame, so that the removal requested by the surrender is carried out before the check.
    Run(kFrame);
    EXPECT_FALSE(flying);
    EXPECT_TRUE(stuck);
}

TEST_P(ProjectileRange, ABowiArrowSticksVisibleInTheWallAndStaysForGood) {
    MakeTemplate(Kind::Bowi);
    for (TrajectoryType type : {TrajectoryType::Linear, TrajectoryType::Curved}) {
        Ref<Node> arrow(Fire(type, {{0, 1.7f, 9}, {0, 1.7f, 14}}));
        Run(0.5f);
        ASSERT_TRUE(arrow);
        // Valid because the template was made with the Bowi kind; the cast itself checks nothing.
        auto& c = static_cast<BowiProjectileController&>(ControllerOf(arrow.Get()));
        EXPECT_TRUE(c.distableMovement);
        EXPECT_TRUE(MeshShown(arrow.Get()));
        // Holds in the dynamic run as well, so the arrow makes its body kinematic when it sticks.
        // Otherwise physics could still move it.
        EXPECT_TRUE(arrow->GetComponent<Rigidbody>()->isKinematic());
        EXPECT_FALSE(arrow->GetComponent<SphereCollider>()->enabled());
        EXPECT_FALSE(c.IsSubscribedToSurrender());
        const Vector3 at = arrow->position();
        // Well past both the 0.4 s wall delay and the one-second arrival minimum, so neither rule
        // applies to a stuck arrow.
        Run(3.0f);
        ASSERT_TRUE(arrow) << "never removed";
        // Compared exactly, because a stuck arrow must not drift at all.
        EXPECT_EQ(arrow->position(), at);
        scene_->Destroy(arrow.Get());
    }
}

TEST_P(ProjectileRange, ABowiArrowCountsHeadsOnlyAndStaysInTheLastOne) {
    MakeTemplate(Kind::Bowi);
    // The body zone lies in front of the head and is the part asked for here, yet the arrow passes
    // through it and records only the head. Its single hit is then used up, so it stays there as a
    // child of that zone.
    Ref<Node> arrow(FireStraight(20, 1, EnemyParts::Body));  // the shooter's part does not matter
    Run(0.6f);
    ASSERT_TRUE(arrow);
    auto& c = static_cast<BowiProjectileController&>(ControllerOf(arrow.Get()));
    EXPECT_EQ(HitNames(c), (std::vector<std::string>{"EnemyA/Head"}));
    EXPECT_TRUE(c.distableMovement);
    EXPECT_EQ(arrow->parent(), scene_->Find("EnemyA/Head"));
    EXPECT_TRUE(MeshShown(arrow.Get()));
    EXPECT_EQ(enemyA_->damage.size(), 1u);
    Run(3.0f);
    EXPECT_TRUE(arrow) << "stays stuck in the enemy";
}

TEST_P(ProjectileRange, AThomasBoltFliesThroughHeadsAndCountsBodies) {
    MakeTemplate(Kind::Thomas);
    // Through B's head only: ignored.
    Ref<Node> past(Fire(TrajectoryType::Linear, {{0, 1.7f, 6}, {0, 1.7f, 10}}, 1, EnemyParts::Head));
    // The flight is 4 long and ends after 0.4 s, so at 0.6 s the bolt has crossed the head at z 8
    // and is still short of the one second at which it could be removed.
    Run(0.6f);
    ASSERT_TRUE(past);
    EXPECT_TRUE(ControllerOf(past.Get()).cantHitAgain.empty());
    EXPECT_TRUE(enemyB_->damage.empty());

    // Asks for the head, but the bolt stops at the body zone in front of it, so the shooter's
    // choice of part has no effect on this kind either.
    Ref<Node> bolt(FireStraight(20, 1, EnemyParts::Head));
    Run(0.6f);
    ASSERT_TRUE(bolt);
    auto& c = static_cast<ThomasProjectileController&>(ControllerOf(bolt.Get()));
    EXPECT_EQ(HitNames(c), (std::vector<std::string>{"EnemyA/Body"}));
    EXPECT_EQ(bolt->parent(), scene_->Find("EnemyA/Body"));
    EXPECT_EQ(enemyA_->damage.size(), 1u);
}

TEST_P(ProjectileRange, AThomasBoltSticksInTheWall) {
    MakeTemplate(Kind::Thomas);
    Ref<Node> bolt(Fire(TrajectoryType::Linear, {{0, 1.7f, 9}, {0, 1.7f, 14}}));
    Run(0.5f);
    ASSERT_TRUE(bolt);
    EXPECT_TRUE(static_cast<ThomasProjectileController&>(ControllerOf(bolt.Get())).distableMovement);
    EXPECT_TRUE(MeshShown(bolt.Get()));
    // Far longer than the 0.4 s after which an ordinary bullet would be gone from the wall.
    Run(2.0f);
    EXPECT_TRUE(bolt);
}

TEST_P(ProjectileRange, AReflectiveBulletFliesThroughWallContacts) {
    MakeTemplate(Kind::Ordinary);
    // The first leg brushes the crate's side at x 2.5 between z 3.5 and 4.5, then the path turns
    // to +X beyond it. The total of 6.5 is flown in 0.65 s, so one second covers the whole path.
    Ref<Node> shot(Fire(TrajectoryType::Reflective, {{2.5f, 1.7f, 2}, {2.5f, 1.7f, 6}, {5, 1.7f, 6}}));
    Run(1.0f);
    ASSERT_TRUE(shot);
    ProjectileController& c = ControllerOf(shot.Get());
    EXPECT_FALSE(c.NotCollisionEntered) << "it touched the crate";
    EXPECT_TRUE(c.movement->ReachedToTargetPoint());
    // Unlike a straight bullet, which gives up the subscription at its first solid contact, a
    // reflective one keeps it and can still be removed by a surrender.
    EXPECT_TRUE(c.IsSubscribedToSurrender());
    Run(2.0f);
    EXPECT_TRUE(shot) << "a reflective bullet that touched something stays where it ends";
}

TEST_P(ProjectileRange, EveryBulletFliesItsOwnCopyOfTheMovement) {
    MakeTemplate(Kind::Ordinary);
    // The two paths end at different depths, 3 and 5, so a movement shared between the bullets
    // would show the wrong end point below.
    Node* a = Fire(TrajectoryType::Linear, {{-6, 1.7f, 0}, {-6, 1.7f, 3}});
    Node* b = Fire(TrajectoryType::Linear, {{6, 1.7f, 0}, {6, 1.7f, 5}});
    EXPECT_NE(ControllerOf(a).movement.Get(), &flight_);
    EXPECT_NE(ControllerOf(a).movement.Get(), ControllerOf(b).movement.Get());
    Run(0.1f);
    EXPECT_EQ(flight_.pathPositions().size(), 0u) << "the shared settings hold no flight";
    EXPECT_NEAR(ControllerOf(b).movement->pathPositions().back().z, 5, 1e-6f);
}

// Runs each test in the suite twice, once for each value of the parameter.
INSTANTIATE_TEST_SUITE_P(Bodies, ProjectileRange, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& testCase) {
                             // Gives each run a readable suffix, so a failure tells which kind of
                             // body it happened with.
                             return std::string(testCase.param ? "Kinematic" : "Dynamic");
                         });

}  // namespace
}  // namespace hm
