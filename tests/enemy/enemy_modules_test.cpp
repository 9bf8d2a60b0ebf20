// A guard's health (dies once, keeps falling), its animation switches (the walking flag
// written only when it changes, the two cross-fades, the animator off at death) and its blood
// (sprayed back towards the shot).
#include <gtest/gtest.h>

#include <memory>

#include "enemy/enemy_animation.hpp"
#include "enemy/enemy_effects.hpp"
#include "enemy/enemy_health.hpp"
#include "platform/app/engine.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/particle_burst.hpp"

namespace hm {
namespace {

struct HealthCase {
    const char* name;
    std::vector<float> hits;
    // Also fixes the expected number of deaths: one for a non-zero value, none for 0.
    int dieOnHit;  // 1-based; 0: never
};

class EnemyHealthDies : public ::testing::TestWithParam<HealthCase> {};

// Each hit carries its own number as the force, so the event shows which hit killed. The handler
// reads the counter by reference while TakeDamage is still running.
TEST_P(EnemyHealthDies, OnTheHitThatCrossesZeroAndOnlyThen) {
    EnemyHealth life;
    int deaths = 0;
    int hit = 0;
    int diedOn = 0;
    Vector3 force;
    life.OnDieEvent.Add([&](Vector3 f, Vector3) {
        ++deaths;
        diedOn = hit;
        force = f;
    });
    for (float amount : GetParam().hits) {
        // Counted before the damage is dealt, because the event fires inside TakeDamage and must
        // see the current number.
        ++hit;
        life.TakeDamage(amount, {0, 0, static_cast<float>(hit)}, {});
    }
    // With no death diedOn keeps its initial 0, which matches the table's value for never.
    EXPECT_EQ(diedOn, GetParam().dieOnHit);
    EXPECT_EQ(deaths, GetParam().dieOnHit ? 1 : 0);
    if (deaths) {
        EXPECT_EQ(force.z, static_cast<float>(diedOn)) << "with that hit's force";
    }
    float total = 100;
    for (float amount : GetParam().hits) total -= amount;
    // Exact comparison holds because these whole numbers are exact in float. Two hits of 60 leave
    // -20, and 100, 100 and 30 leave -130.
    EXPECT_EQ(life.health, total) << "health keeps falling after death";
    // Zero itself counts as dead: one hit of 100 leaves exactly 0, while 40 and 50 leave 10 and a
    // living guard.
    EXPECT_EQ(life.IsDie(), total <= 0);
}

INSTANTIATE_TEST_SUITE_P(Hits, EnemyHealthDies,
                         ::testing::Values(HealthCase{"HundredForHundred", {100}, 1},
                                           HealthCase{"SixtyTwice", {60, 60}, 2},
                                           HealthCase{"HitAgainWhenDead", {100, 100, 30}, 1},
                                           HealthCase{"Wounded", {40, 50}, 0}),
                         [](const ::testing::TestParamInfo<HealthCase>& testCase) { return std::string(testCase.param.name); });

// A single guard node with an animator, driven through EnemyAnimation without a controller
// component, so what the animator shows comes from the calls in the tests.
class EnemyAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene_ = SceneManager::Activate(std::make_unique<Scene>("Guard"));
        guard_ = scene_->CreateNode("Guard");
        animator_ = guard_->AddComponent<Animator>();
        animator_->controller = AssetDatabase::Load<AnimatorController>("animators/enemy.json");
        ASSERT_TRUE(animator_->controller);
        // A frame runs with the controller in place before Init, so the tests work on an animator
        // the engine has already updated.
        engine_.Frame(1.0f / 60);
        animation_.animatorParametres.isWalking.name = "isWalking";
        animation_.animatorStats.combatIdleLooking = {"CombatIdleLooking", 0.1f};
        animation_.animatorStats.combatIdle = {"CombatIdle", 0.1f};
        // Init finds the animator on the node it is given, so the component has to be there by
        // now.
        animation_.Init(guard_);
    }
    // No asset is registered by this fixture, so only the scene needs taking down.
    void TearDown() override { SceneManager::Shutdown(); }

    Engine engine_;
    Scene* scene_ = nullptr;
    Node* guard_ = nullptr;
    Animator* animator_ = nullptr;
    EnemyAnimation animation_;
};

TEST_F(EnemyAnimationTest, TheWalkingFlagIsWrittenOnlyWhenItChanges) {
    EXPECT_EQ(animation_.animator.Get(), animator_);
    animation_.ToNormalWalk();
    EXPECT_TRUE(animator_->GetBool("isWalking"));
    // Makes the animator disagree with the value the module remembers. A repeated write would put
    // true back and give itself away.
    animator_->SetBool("isWalking", false);  // changed behind its back
    animation_.ToNormalWalk();
    EXPECT_FALSE(animator_->GetBool("isWalking")) << "the second call writes nothing";
    // The remembered value was still true, so this call does count as a change and brings module
    // and animator back into step at false.
    animation_.ToNormalIdle();
    EXPECT_FALSE(animation_.animatorParametres.isWalking.value);
    // The same check in the other direction: the flag is forced to true and the repeated idle call
    // must leave it so.
    animator_->SetBool("isWalking", true);
    animation_.ToNormalIdle();
    EXPECT_TRUE(animator_->GetBool("isWalking"));
}

TEST_F(EnemyAnimationTest, TheCrossFadesReachTheirStatesAndDisableTurnsTheAnimatorOff) {
    animation_.ToTrackingMode();
    // One second of frames, ten times the 0.1 s fade, so the target has become the current state
    // by the time its name is read.
    for (int i = 0; i < 60; ++i) engine_.Frame(1.0f / 60);
    EXPECT_EQ(animator_->GetCurrentStateName(), "CombatIdleLooking");
    animation_.ToCatchingMode();
    for (int i = 0; i < 60; ++i) engine_.Frame(1.0f / 60);
    EXPECT_EQ(animator_->GetCurrentStateName(), "CombatIdle");
    animation_.Disable();
    EXPECT_FALSE(animator_->enabled());
}

TEST(EnemyEffectsTest, BloodSpraysBackTowardsTheShotAndAZeroDirectionKeepsTheTemplatesTurn) {
    Engine engine;
    Scene* scene = SceneManager::Activate(std::make_unique<Scene>("Blood"));
    // The template stays outside the scene and belongs to this test. The effects hold its address,
    // so it must outlive the calls below.
    Node blood("Blood");
    blood.SetEulerAngles({0, 45, 0});
    ParticleBurst* burst = blood.AddComponent<ParticleBurst>();
    // With automatic play off, a playing burst further down proves that the emit call started it.
    burst->playOnAwake = false;
    EnemyEffects effects;
    effects.bloodEffect.bloodTemplate = &blood;

    Node* spray = effects.EmitBloodEffect(*scene, {1, 1.2f, 5}, Vector3{0, 0, 1});
    ASSERT_NE(spray, nullptr);
    EXPECT_EQ(spray->parent(), nullptr) << "at the scene root";
    EXPECT_NEAR((spray->position() - Vector3{1, 1.2f, 5}).magnitude(), 0, 1e-5f);
    EXPECT_NEAR(spray->forward().z, -1, 1e-5f) << "back where the shot came from";
    EXPECT_TRUE(spray->GetComponent<ParticleBurst>()->isPlaying());

    effects.bloodEffect.additionalRotation = {0, 90, 0};
    Node* turned = effects.EmitBloodEffect(*scene, {}, Vector3{0, 0, 1});
    // Facing back along -z is a yaw of 180. Another 90 gives 270, which points along -x.
    EXPECT_NEAR(turned->forward().x, -1, 1e-4f) << "turned a further 90 degrees";

    effects.bloodEffect.additionalRotation = {};
    // A zero vector has no direction to turn towards, so the copy keeps the template's yaw of 45.
    Node* still = effects.EmitBloodEffect(*scene, {}, Vector3{});
    EXPECT_NEAR(still->eulerAngles().y, 45, 1e-3f);
    // Shut down while the engine and the template, both local to this test, still exist.
    SceneManager::Shutdown();
}

}  // namespace
}  // namespace hm
