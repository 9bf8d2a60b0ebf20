// AudioSource on the silent backend: one-shots overlap on voices of their own, the clip
// loops, Stop ends everything, and the voice pool never takes the music for an effect.
#include "platform/audio_engine/audio_source.hpp"

#include <gtest/gtest.h>

#include "platform/app/engine.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/audio_engine/clip_library.hpp"
#include "platform/audio_engine/silent_backend.hpp"
#include "platform/core/scene.hpp"
#include "platform/audio_engine/audio_test_support.hpp"

namespace hm {
namespace {

using testing::InstalledBackend;
using testing::SineClip;

// Each test gets a fresh silent backend and engine, so voice numbers start from 0: the first sound
// played is voice 0, the next voice 1.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clip is added before Named asks for it by the same name.
        ClipLibrary::Add(SineClip("source_test_loop", 220, 1.0));
        loopAsset_ = AudioClipAsset::Named("source_test_loop");
    }
    // Runs before the members are destroyed, so the scene's sources end while the backend, the
    // engine and the clip asset still exist.
    void TearDown() override { SceneManager::Shutdown(); }

    // A scene with one speaker, woken and run for a frame as the engine does.
    AudioSource& StartSpeaker(const std::string& sourceJson) {
        SceneLoadResult load = LoadSceneText(R"({"nodes": [{"name": "Speaker", "components": [)" + sourceJson + "]}]}",
                                             "speaker.json");
        EXPECT_TRUE(load.scene) << load.error;
        // The scene manager takes ownership here, so the returned source stays valid until
        // Shutdown.
        Scene* scene = SceneManager::Activate(std::move(load.scene));
        engine_.Frame(1.0f / 60);
        return *scene->Find("Speaker")->GetComponent<AudioSource>();
    }
    AudioSource& StartIdleSpeaker() {
        return StartSpeaker(R"({"component": "AudioSource", "playOnAwake": false})");
    }

    // Four voices, few enough for a test to fill them all. Declared before the engine, so it is
    // destroyed after it.
    InstalledBackend<SilentBackend> backend_{std::make_unique<SilentBackend>(4)};
    Engine engine_;
    std::unique_ptr<AudioClipAsset> loopAsset_;
};

TEST_F(AudioSourceTest, EachOneShotGetsItsOwnVoiceWithTheVolumeAndPitchOfItsMoment) {
    AudioSource& source = StartIdleSpeaker();
    source.SetVolume(0.8f);
    source.SetPitch(0.9f);
    source.PlayOneShot(SineClip("a", 440, 1.0), 0.5f);
    source.SetVolume(0.5f);
    source.SetPitch(1.7f);
    source.PlayOneShot(SineClip("b", 440, 1.0));
    ASSERT_EQ(source.playingOneShots(), 2);
    // 0.8 of the source times 0.5 of the shot. The later SetVolume(0.5) must not reach back to
    // this voice.
    EXPECT_FLOAT_EQ(backend_->Gain(0), 0.4f);
    EXPECT_FLOAT_EQ(backend_->Pitch(0), 0.9f);
    EXPECT_FLOAT_EQ(backend_->Gain(1), 0.5f);
    EXPECT_FLOAT_EQ(backend_->Pitch(1), 1.7f);
    // Frames advance the silent clock: at pitch 1.7 the second ends first.
    engine_.RunFrames(42);  // 0.7 s
    EXPECT_EQ(source.playingOneShots(), 1);
    // 72 frames in all are 1.2 s, past the end of the slower sound too.
    engine_.RunFrames(30);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheLoopingClipAndStopEndsItWithTheOneShots) {
    // playOnAwake is left out, so this also checks that it is on by default.
    AudioSource& source = StartSpeaker(
        R"({"component": "AudioSource", "clip": "@audio/music.json", "loop": true, "volume": 0.3})");
    ASSERT_TRUE(source.clip());
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FLOAT_EQ(backend_->Gain(0), 0.3f);
    source.PlayOneShot(SineClip("effect", 440, 5.0));
    // 12 seconds also outlast the 5-second effect, so what still plays is the loop.
    engine_.RunFrames(60 * 12);  // longer than the music loop
    EXPECT_TRUE(source.isPlaying());
    EXPECT_GT(source.time(), 0);
    source.SetVolume(0.6f);
    EXPECT_FLOAT_EQ(backend_->Gain(0), 0.6f) << "the volume applies to the playing clip at once";
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(AudioOutput::BusyVoices(), 0);
}

TEST_F(AudioSourceTest, WhenEveryVoiceIsBusyANewEffectTakesTheOldestEffectNeverTheMusic) {
    AudioSource& source = StartIdleSpeaker();
    source.SetClip(loopAsset_.get());
    source.SetLoop(true);
    source.Play();
    for (int i = 0; i < 3; ++i) source.PlayOneShot(SineClip("effect" + std::to_string(i), 440 + i, 5.0));
    // The loop and three effects fill the pool.
    ASSERT_EQ(AudioOutput::BusyVoices(), 4);
    source.PlayOneShot(SineClip("newest", 900, 5.0));
    // Still three: the newest took the place of one effect, and the loop kept its voice.
    EXPECT_EQ(source.playingOneShots(), 3);
    EXPECT_EQ(AudioOutput::State({0, 0}), VoiceState::Stopped) << "a handle from before never matches";
    source.Stop();
    source.Play();
    EXPECT_TRUE(source.isPlaying()) << "the loop survives and restarts";
}

TEST_F(AudioSourceTest, MutePauseAndDisableAreHeardOnEverythingTheSourcePlays) {
    AudioSource& source = StartIdleSpeaker();
    source.SetVolume(0.7f);
    source.SetClip(loopAsset_.get());
    source.SetLoop(true);
    source.Play();
    source.PlayOneShot(SineClip("effect", 440, 5.0));
    // Muting sets the gain to 0 and leaves the voices running, so unmuting can bring the sounds
    // back.
    source.SetMute(true);
    EXPECT_EQ(backend_->Gain(0), 0);
    EXPECT_EQ(backend_->Gain(1), 0);
    source.SetMute(false);
    EXPECT_FLOAT_EQ(backend_->Gain(1), 0.7f) << "an effect returns to the level it began with";
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    source.UnPause();
    EXPECT_TRUE(source.isPlaying());
    // Unlike Pause, disabling gives the voices back to the pool.
    source.SetEnabled(false);
    EXPECT_EQ(AudioOutput::BusyVoices(), 0);
}

TEST_F(AudioSourceTest, MissingClipsPlayNothing) {
    AudioSource& source = StartIdleSpeaker();
    source.Play();
    // The cast selects the overload for assets; the next line tries the one for handles.
    source.PlayOneShot(static_cast<const AudioClipAsset*>(nullptr));
    source.PlayOneShot(ClipHandle{});
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(AudioOutput::BusyVoices(), 0);
}

TEST_F(AudioSourceTest, ReplacingTheBackendEndsTheOldSoundsQuietly) {
    AudioSource& source = StartIdleSpeaker();
    source.PlayOneShot(SineClip("effect", 440, 5.0));
    AudioOutput::Install(std::make_unique<SilentBackend>(4));
    // The source still remembers a voice of the old backend. Asking about it, changing its volume
    // and stopping it must do no harm, and the next effect must start on the new backend.
    EXPECT_FALSE(source.isPlaying());
    source.SetVolume(0.5f);
    source.Stop();
    source.PlayOneShot(SineClip("effect", 440, 5.0));
    EXPECT_TRUE(source.isPlaying());
}

}  // namespace
}  // namespace hm
