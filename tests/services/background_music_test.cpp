// The music player: the first one keeps playing across scene loads without a restart, and
// the copy that each later scene brings removes itself before it makes a sound.
#include "services/background_music.hpp"

#include <gtest/gtest.h>

#include "platform/core/time.hpp"
#include "profile/player_prefs_contoller.hpp"
#include "services/audio_manager.hpp"
#include "services/audio_test_scene.hpp"

namespace hm {
namespace {

// A menu or level: a music player beside other nodes.
const char* kSceneWithMusic = R"(
    {"name": "Ground"},
    {"name": "Music", "components": [
        {"component": "BackgroundMusic"},
        {"component": "AudioSource", "clip": "@audio/music.json", "loop": true, "volume": 0.5}]})";

// Expectations on Instance() carry from scene to scene within one test, while the inherited
// TearDown shuts the scene manager down between tests, so each test begins without a player.
class BackgroundMusicTest : public testing::AudioServicesTest {};

TEST_F(BackgroundMusicTest, TheFirstPlayerKeepsPlayingAcrossLoadsAndLaterCopiesRemoveThemselves) {
    EXPECT_EQ(BackgroundMusic::Instance(), nullptr) << "absent before the first one is created";
    Load(kSceneWithMusic, "menu.json");
    BackgroundMusic* music = BackgroundMusic::Instance();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->audioSource(), nullptr);
    // The player has left the scene it was loaded with for the persistent one, which is why
    // replacing the active scene does not take it along.
    EXPECT_EQ(music->node().scene(), &SceneManager::PersistentScene());
    engine_.RunFrames(60);
    // Kept to prove that nothing restarts: each Load below runs one frame of 1/60 s, so three
    // loads add about 0.05 s, and a restarted clip would stand far below this mark of over 0.9 s.
    const double before = music->audioSource()->time();
    EXPECT_GT(before, 0.9);

    for (const char* scene : {"level.json", "menu.json", "level.json"}) {
        Scene* loaded = Load(kSceneWithMusic, scene);
        EXPECT_EQ(BackgroundMusic::Instance(), music) << scene;
        // Load has already run one frame, which is all the time a copy gets to remove itself.
        // Ground, its sibling, must survive, so only the copy's own node may go.
        EXPECT_EQ(loaded->Find("Music"), nullptr) << scene << ": the copy removed its whole node";
        EXPECT_NE(loaded->Find("Ground"), nullptr) << scene;
    }
    EXPECT_TRUE(music->audioSource()->isPlaying());
    EXPECT_GT(music->audioSource()->time(), before) << "no restart";
    EXPECT_EQ(AudioOutput::BusyVoices(), 1) << "the copies never made a sound";
}

TEST_F(BackgroundMusicTest, AMusicVolumeSetInOneSceneHoldsInTheNext) {
    Load(std::string(kSceneWithMusic) + R"(,
        {"name": "orthCamera", "children": [{"name": "GlobalAudioSource", "components": [{"component": "AudioSource"}]}]},
        {"name": "Audio", "components": [{"component": "AudioManager"}]})");
    // The scene gives the music a volume of 0.5, so 0.2 can only come from this call.
    AudioManager::Instance->SetMusicVolume(0.2f);
    // This scene's copy brings 0.5 again. Reading 0.2 afterwards shows that the old player was
    // kept and that neither the copy nor the new manager reset its volume.
    Load(std::string(kSceneWithMusic) + R"(, {"name": "Audio", "components": [{"component": "AudioManager"}]})");
    AudioSource* source = BackgroundMusic::Instance()->audioSource();
    EXPECT_FLOAT_EQ(source->volume(), 0.2f);
    const int voice = VoiceOf("music");
    // VoiceOf gives -1 when nothing plays the clip, and that must not be passed on to Gain as an
    // index.
    ASSERT_GE(voice, 0);
    EXPECT_FLOAT_EQ(backend_->Gain(voice), 0.2f);
    AudioManager::Instance->SetMusicVolume(0.7f);
    // No frame runs between the setter and this check, so the new volume has to reach the playing
    // voice within the call.
    EXPECT_FLOAT_EQ(backend_->Gain(voice), 0.7f) << "the next scene's manager reaches the same player";
}

TEST_F(BackgroundMusicTest, TheMusicStartsEvenWhenItsFirstSceneIsReplacedBeforeAFrameRuns) {
    SceneLoadResult first = LoadSceneText(std::string(R"({"nodes": [)") + kSceneWithMusic + "]}", "boot.json");
    ASSERT_TRUE(first.scene) << first.error;
    // Activated directly because Load would run a frame, and this scene must be replaced before
    // its first one.
    SceneManager::Activate(std::move(first.scene));
    // Start-up sends the player straight on (the first-run check), before any frame.
    Load(R"({"name": "Ground"})", "training.json");
    // The second scene holds only Ground, so a player found here can only be the one from the
    // first scene.
    ASSERT_NE(BackgroundMusic::Instance(), nullptr);
    EXPECT_TRUE(BackgroundMusic::Instance()->audioSource()->isPlaying());
}

// The game's two audio prefabs, as a menu or level places them.
TEST_F(BackgroundMusicTest, TheAudioPrefabsGiveEveryScenePlayingEffectsAndOneMusicPlayer) {
    // Stored before either scene loads, so the gain of 0.5 expected of the rating clip has to come
    // from the profile.
    PlayerPrefsContoller::SetSoundsVolume(0.5f);
    const std::string scene = R"({"prefab": "audio/music_player.json"}, {"prefab": "audio/audio_manager.json"})";
    for (const char* name : {"menu.json", "level.json"}) {
        Load(scene, name);
        ASSERT_TRUE(AudioManager::Instance) << name;
        AudioManager& audio = *AudioManager::Instance;
        ASSERT_NE(audio.GlobalAudioSource(), nullptr) << name;
        audio.PlayRatingAudio();
        EXPECT_GE(VoiceOf("rating"), 0) << name;
        EXPECT_GE(VoiceOf("music"), 0) << name;
        EXPECT_FLOAT_EQ(backend_->Gain(VoiceOf("rating")), 0.5f) << name;
        // Ends the rating clip so that it holds no voice in the final count. The music must play
        // on through it, as the second pass and that count both check.
        audio.Silence();
    }
    EXPECT_EQ(AudioOutput::BusyVoices(), 1) << "one music player, still playing";
}

}  // namespace
}  // namespace hm
