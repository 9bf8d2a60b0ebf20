// What a shot sounds like: the shot and the step-out through the level's audio manager, and
// what each kind of projectile does with the sound when it meets a wall.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/assets/instantiate.hpp"
#include "platform/core/layers.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/sphere_collider.hpp"
#include "player/player_shooting.hpp"
#include "projectile/bowi_projectile_controller.hpp"
#include "projectile/projectile_controller.hpp"
#include "projectile/thomas_projectile_controller.hpp"
#include "services/audio_manager.hpp"
#include "services/audio_test_scene.hpp"

namespace hm {
namespace {

// The shared source on the camera, the manager, a player and a wall across +Z at z 5.
constexpr const char* kNodes = R"(
  {"name": "orthCamera", "children": [
    {"name": "GlobalAudioSource", "components": [{"component": "AudioSource", "playOnAwake": false}]}]},
  {"name": "Audio", "components": [{"component": "AudioManager"}]},
  {"name": "Player", "children": [{"name": "ShootPoint", "position": [0, 1.2, 0.5]}, {"name": "SoundZone"}]},
  {"name": "Wall", "layer": "Obstacle", "position": [0, 1.7, 5],
   "components": [{"component": "BoxCollider", "size": [20, 4, 1]}]})";

// Holds the clips, the flight settings and the fired template for one test, since controllers and
// managers are handed plain pointers to them. A fatal assertion in SetUp keeps the test body from
// running without a scene or a manager.
class ShotAudio : public testing::AudioServicesTest {
protected:
    void SetUp() override {
        AudioServicesTest::SetUp();
        scene_ = Load(kNodes, "tests/shot_audio.json");
        ASSERT_TRUE(scene_);
        ASSERT_TRUE(AudioManager::Instance);
        shot_ = AudioClipAsset::Named("shot");
        pick_ = AudioClipAsset::Named("step_out");
        wall_ = AudioClipAsset::Named("wall_hit");
        // One speed for the three kinds, so the wall is met after the same time whichever path
        // kind a test fires.
        flight_.linearSpeed = flight_.curvedSpeed = flight_.reflectiveSpeed = 10;
    }

    // Fires a projectile of this kind from z 1 into the wall while the shot still sounds.
    void FireIntoTheWall(std::unique_ptr<Node> bullet, ProjectileController& c, TrajectoryType type) {
        bullet->AddComponent<SphereCollider>()->SetRadius(0.1f);
        // Gravity is switched off so that the movement alone carries the bullet along its path.
        bullet->AddComponent<Rigidbody>()->SetUseGravity(false);
        c.movement = &flight_;
        c.WallsMask = Layers::Mask({"Obstacle"});
        c.OnHitWall = wall_.get();
        c.movementType = type;
        // The path ends at z 8, behind the wall, so the flight is ended by the contact and not by
        // arrival.
        c.pathPositions = {{0, 1.7f, 1}, {0, 1.7f, 8}};
        // The shot starts before the bullet flies, so it is there to be cut or overlaid when the
        // wall is met.
        AudioManager::Instance->PlayOneShoot(shot_.get(), 1, 1);
        Instantiate(*bullet, *scene_, {0, 1.7f, 1}, Quaternion::identity());
        // The wall is 1 thick around z 5, so its face is at 4.5, and a bullet of radius 0.1
        // touches it with its centre at 4.4. That is 3.4 units at speed 10, or 0.34 s. Twenty-two
        // frames make 0.44 s: after the contact, yet before the shot's 0.7 s run out.
        engine_.RunFrames(22, 1.0f / 50);  // the wall's face is met after about 0.35 s; the shot lasts 0.7 s
        // The template stays alive until the test ends or the next Fire replaces it.
        template_ = std::move(bullet);
    }

    // The component pointer is taken before the node is handed over. Moving the unique_ptr does
    // not move the node, so the reference passed on stays good.
    template <class T>
    void Fire(TrajectoryType type) {
        auto bullet = std::make_unique<Node>("Bullet");
        T* c = bullet->AddComponent<T>();
        FireIntoTheWall(std::move(bullet), *c, type);
    }

    Scene* scene_ = nullptr;
    std::unique_ptr<AudioClipAsset> shot_, pick_, wall_;
    ProjectileMovement flight_;
    std::unique_ptr<Node> template_;
};

TEST_F(ShotAudio, AShotPlaysItsSoundAtThePitchAndVolumeOfTheShootingSettings) {
    PlayerShooting shooting;
    shooting.shootAudio = shot_.get();
    shooting.pitch = 1.2f;
    shooting.volume = 0.5f;
    // Init hands over the player and the sound zone, and comes before the shot.
    shooting.Init(scene_->Find("Player"), scene_->Find("Player/SoundZone"));
    shooting.Shoot(TrajectoryType::Linear, {{0, 1.2f, 0.5f}, {0, 1.2f, 4}}, scene_->Find("Player/ShootPoint"));
    const int voice = VoiceOf("shot");
    ASSERT_GE(voice, 0);
    EXPECT_FLOAT_EQ(backend_->Pitch(voice), 1.2f);
    // The expected gain is the shot's own 0.5 times the manager's current sounds volume, read here
    // so the test does not depend on the stored setting.
    EXPECT_FLOAT_EQ(backend_->Gain(voice), 0.5f * AudioManager::Instance->soundsVolume);
}

TEST_F(ShotAudio, SteppingOutPlaysItsSoundEvenWithSilencedBullets) {
    PlayerShooting shooting;
    shooting.pickAudio = pick_.get();
    shooting.IsInSilenceMode = true;
    shooting.Init(scene_->Find("Player"), scene_->Find("Player/SoundZone"));
    shooting.DisplaySoundZone();
    EXPECT_GE(VoiceOf("step_out"), 0);
    shooting.pickAudio = nullptr;
    // Cuts the step-out still sounding from the first call; otherwise the count of busy voices
    // could not show that the second call played nothing.
    AudioManager::Instance->Silence();
    shooting.DisplaySoundZone();
    EXPECT_EQ(AudioOutput::BusyVoices(), 0) << "no step-out sound set: nothing plays";
}

TEST_F(ShotAudio, AnOrdinaryBulletInAWallSoundsOverTheShot) {
    Fire<ProjectileController>(TrajectoryType::Linear);
    EXPECT_GE(VoiceOf("wall_hit"), 0);
    EXPECT_GE(VoiceOf("shot"), 0);
}

TEST_F(ShotAudio, BowisArrowCutsTheShotOnAStraightPathAndSoundsOverItOnACurvedOne) {
    Fire<BowiProjectileController>(TrajectoryType::Linear);
    EXPECT_GE(VoiceOf("wall_hit"), 0);
    EXPECT_EQ(VoiceOf("shot"), -1) << "straight: the shot is cut";
    // Clears the wall sound of the straight shot, so the voice found next can only come from the
    // curved one.
    AudioManager::Instance->Silence();
    Fire<BowiProjectileController>(TrajectoryType::Curved);
    EXPECT_GE(VoiceOf("wall_hit"), 0);
    EXPECT_GE(VoiceOf("shot"), 0) << "curved: both sound";
}

TEST_F(ShotAudio, ThomassBoltMeetsWallsSilently) {
    // Both kinds are fired because the path kind can change what a projectile does with the sound,
    // as it does for Bowi's arrow. The shot must go on sounding, so the bolt neither plays a sound
    // nor cuts one.
    for (TrajectoryType type : {TrajectoryType::Linear, TrajectoryType::Curved}) {
        AudioManager::Instance->Silence();
        Fire<ThomasProjectileController>(type);
        EXPECT_EQ(VoiceOf("wall_hit"), -1);
        EXPECT_GE(VoiceOf("shot"), 0);
    }
}

}  // namespace
}  // namespace hm
