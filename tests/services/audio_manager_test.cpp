// The audio manager: each effect at its pitch and at the player's sounds volume on the one
// shared source, effects overlapping, Silence cutting them, and the source found by path.
#include "services/audio_manager.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "platform/app/application.hpp"
#include "platform/assets/method_registry.hpp"
#include "platform/core/log.hpp"
#include "profile/player_prefs_contoller.hpp"
#include "services/audio_test_scene.hpp"
#include "services/background_music.hpp"

namespace hm {
namespace {

// The camera with the shared source, and a manager with every interface clip.
const char* kSourceNodes = R"(
    {"name": "orthCamera", "children": [
        {"name": "GlobalAudioSource", "components": [{"component": "AudioSource", "playOnAwake": false}]}]})";
// The file names match the clip names the tests look for: a voice playing "@audio/click.json" is
// found as "click".
const char* kManagerNode = R"(
    {"name": "Audio", "components": [{"component": "AudioManager", "commonAudio": {
        "UiClicked": "@audio/click.json", "CharacterBuyed": "@audio/coin.json",
        "UiBackClicked": "@audio/back.json", "UiPop": "@audio/pop.json",
        "StarAudio": "@audio/star.json", "RatingAudio": "@audio/rating.json"}}]})";

class AudioManagerTest : public testing::AudioServicesTest {
protected:
    // The volume is stored before the scene loads because the manager reads it when it starts. The
    // returned reference belongs to that scene, so it must not be used after another Load.
    AudioManager& StartManager(float storedSoundsVolume) {
        PlayerPrefsContoller::SetSoundsVolume(storedSoundsVolume);
        Load(std::string(kSourceNodes) + "," + kManagerNode);
        EXPECT_TRUE(AudioManager::Instance);
        return *AudioManager::Instance;
    }
    // Exactly one voice sounds this clip, at this gain and pitch.
    void ExpectPlaying(const std::string& clip, float gain, float pitch, const std::string& what) {
        const int voice = VoiceOf(clip);
        // Stops before a voice of -1 is passed to the backend. A fatal assertion leaves only this
        // helper, so the calling test carries on with its next check.
        ASSERT_GE(voice, 0) << what << " does not play " << clip;
        EXPECT_FLOAT_EQ(backend_->Gain(voice), gain) << what;
        EXPECT_FLOAT_EQ(backend_->Pitch(voice), pitch) << what;
    }
};

TEST_F(AudioManagerTest, EachInterfaceSoundPlaysItsClipAtItsPitchAndTheSoundsVolume) {
    AudioManager& audio = StartManager(0.5f);
    EXPECT_FLOAT_EQ(audio.soundsVolume, 0.5f) << "read from the profile at start";
    struct Case {
        const char* name;
        std::function<void()> play;
        const char* clip;
        float gain, pitch;
    };
    // Gains are the sound's own volume times the stored 0.5. Most sounds play at full volume and
    // so give 0.5, while the coin plays at 0.7, giving 0.35. The two click sounds are also raised
    // to pitch 1.7.
    const Case cases[] = {
        {"PlayMenuClicked", [&] { audio.PlayMenuClicked(); }, "click", 0.5f, 1.7f},
        {"PlayBackClicked", [&] { audio.PlayBackClicked(); }, "back", 0.5f, 1.7f},
        {"PlayCharacterBuyed", [&] { audio.PlayCharacterBuyed(); }, "coin", 0.35f, 1},
        {"PlayStarSound", [&] { audio.PlayStarSound(); }, "star", 0.5f, 1},
        {"PlayUiPop", [&] { audio.PlayUiPop(); }, "pop", 0.5f, 1},
        {"PlayRatingAudio", [&] { audio.PlayRatingAudio(); }, "rating", 0.5f, 1},
    };
    for (const Case& c : cases) {
        // Without this, clips from earlier cases could still be sounding and the count of one busy
        // voice would fail.
        audio.Silence();
        c.play();
        ExpectPlaying(c.clip, c.gain, c.pitch, c.name);
        EXPECT_EQ(AudioOutput::BusyVoices(), 1) << c.name;
    }
}

TEST_F(AudioManagerTest, AHandedInClipPlaysAtItsPitchAndTheProductOfBothVolumes) {
    AudioManager& audio = StartManager(0.8f);
    auto shot = AudioClipAsset::Named("shot");
    audio.PlayOneShoot(shot.get(), 0.9f, 0.5f);
    // The gain is the stored volume times the one handed in: 0.8 × 0.5 = 0.4.
    ExpectPlaying("shot", 0.4f, 0.9f, "PlayOneShoot");
    AudioSource* source = audio.GlobalAudioSource();
    ASSERT_NE(source, nullptr);
    // Pitch and volume are set on the shared source itself and are not put back, so each later
    // effect has to set its own before playing.
    EXPECT_FLOAT_EQ(source->pitch(), 0.9f) << "the shared source keeps the last pitch";
    EXPECT_FLOAT_EQ(source->volume(), 0.4f) << "and the last volume";
}

TEST_F(AudioManagerTest, EffectsOverlapAndSilenceCutsThemAll) {
    AudioManager& audio = StartManager(1);
    auto shot = AudioClipAsset::Named("shot");
    auto wall = AudioClipAsset::Named("wall_hit");
    audio.PlayOneShoot(shot.get(), 1, 1);
    audio.PlayMenuClicked();
    EXPECT_GE(VoiceOf("shot"), 0);
    EXPECT_GE(VoiceOf("click"), 0);
    // The click has just set the shared source to pitch 1.7. The shot must still sound at 1, so a
    // voice keeps the pitch it was started with.
    ExpectPlaying("shot", 1, 1, "the shot keeps its own pitch beside the click");
    // A bullet into a wall cuts the shot still sounding, then plays the wall sound.
    audio.Silence();
    audio.PlayOneShoot(wall.get(), 1, 1);
    EXPECT_EQ(VoiceOf("shot"), -1);
    EXPECT_GE(VoiceOf("wall_hit"), 0);
    EXPECT_EQ(AudioOutput::BusyVoices(), 1);
}

TEST_F(AudioManagerTest, SoundsVolumeZeroSilencesLaterEffectsButNotTheMusic) {
    // Loaded directly because StartManager has no place for the music node. The stored sounds
    // volume does not matter here, as it is set to 0 before anything is played.
    Load(std::string(kSourceNodes) + "," + kManagerNode + R"(,
        {"name": "Music", "components": [
            {"component": "AudioSource", "clip": "@audio/music.json", "loop": true, "volume": 0.5},
            {"component": "BackgroundMusic"}]})");
    AudioManager& audio = *AudioManager::Instance;
    audio.SetSoundsVolume(0);
    audio.PlayMenuClicked();
    // At volume 0 the click still takes a voice, only with gain 0, so it can be found and checked
    // like an audible one.
    ExpectPlaying("click", 0, 1.7f, "a click at sounds volume 0");
    ExpectPlaying("music", 0.5f, 1, "the music");
    audio.SetMusicVolume(0.25f);
    // The new music volume replaces the source's own 0.5 and is not multiplied with it, which
    // would give 0.125.
    ExpectPlaying("music", 0.25f, 1, "the music after SetMusicVolume");
    EXPECT_FLOAT_EQ(BackgroundMusic::Instance()->audioSource()->volume(), 0.25f);
}

TEST_F(AudioManagerTest, ASourceSetInTheSceneIsUsedInsteadOfTheCamerasOne) {
    PlayerPrefsContoller::SetSoundsVolume(1);
    // Both sources are in the scene, so the check on the name shows that the one named in the
    // manager wins over the camera's.
    Load(std::string(kSourceNodes) + R"(,
        {"name": "Speaker", "components": [{"component": "AudioSource", "playOnAwake": false}]},
        {"name": "Audio", "components": [{"component": "AudioManager", "globalAudioSource": "Speaker",
            "commonAudio": {"UiClicked": "@audio/click.json"}}]})");
    AudioManager& audio = *AudioManager::Instance;
    ASSERT_TRUE(audio.GlobalAudioSource());
    EXPECT_EQ(audio.GlobalAudioSource()->node().name(), "Speaker");
    audio.PlayMenuClicked();
    EXPECT_TRUE(audio.GlobalAudioSource()->isPlaying());
}

TEST_F(AudioManagerTest, WithoutASourceOrClipsEveryOperationDoesNothingAndTheFaultIsLogged) {
    // Captured before the load, since the missing source is reported while the manager starts and
    // not at the first sound.
    LogCapture log;
    Load(R"({"name": "Audio", "components": [{"component": "AudioManager"}]})");
    EXPECT_TRUE(log.Contains("GlobalAudioSource")) << log.Joined();
    AudioManager& audio = *AudioManager::Instance;
    auto shot = AudioClipAsset::Named("shot");
    audio.PlayOneShoot(shot.get(), 1, 1);
    audio.PlayMenuClicked();
    audio.Silence();
    audio.SetMusicVolume(0.3f);  // no music player either
    EXPECT_EQ(AudioOutput::BusyVoices(), 0);

    // A source but no interface clips: the clips are simply missing.
    Load(std::string(kSourceNodes) + R"(, {"name": "Audio", "components": [{"component": "AudioManager"}]})");
    // Here the source exists, so what stops the sound is the missing clip: first one the scene
    // never set, then a null handed in by the caller.
    AudioManager::Instance->PlayStarSound();
    AudioManager::Instance->PlayOneShoot(nullptr, 1, 1);
    EXPECT_EQ(AudioOutput::BusyVoices(), 0);
}

TEST_F(AudioManagerTest, CreationSetsTheFramePacingAndTheFirstLiveManagerHoldsTheSlot) {
    // Set to other values first, so the 0 and 60 read after the load can only come from the
    // manager's creation.
    Application::SetVSyncCount(1);
    Application::SetTargetFrameRate(30);
    Scene* scene = Load(std::string(kSourceNodes) + "," + kManagerNode +
                        R"(, {"name": "Second", "components": [{"component": "AudioManager"}]})");
    EXPECT_EQ(Application::vSyncCount(), 0);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    // Both managers are alive in this scene; the one listed first keeps the slot and the second
    // must not take it over.
    EXPECT_EQ(&AudioManager::Instance->node(), scene->Find("Audio"));
    // The next scene's manager takes over once the old scene is gone.
    Scene* next = Load(std::string(kSourceNodes) + "," + kManagerNode, "next.json");
    // The old manager has to give up the slot when its scene goes, or the new one would find it
    // taken.
    ASSERT_TRUE(AudioManager::Instance);
    EXPECT_EQ(&AudioManager::Instance->node(), next->Find("Audio"));
}

TEST_F(AudioManagerTest, ScenesCanWireControlsToTheManagersOperationsByName) {
    AudioManager& audio = StartManager(1);
    // The lookup goes by class and method name as text, so a renamed or unregistered method shows
    // only at run time; the assertion below stops the test before a null invoker is called.
    const MethodRegistry::Invoker* setSounds = MethodRegistry::Find("AudioManager", "SetSoundsVolume");
    const MethodRegistry::Invoker* click = MethodRegistry::Find("AudioManager", "PlayMenuClicked");
    ASSERT_TRUE(setSounds && click);
    (*setSounds)(audio, MethodArgument{0.25f});
    EXPECT_FLOAT_EQ(audio.soundsVolume, 0.25f);
    (*click)(audio, {});
    // The click plays at 0.25, so the volume set through the first wired call is the one the
    // second call uses.
    ExpectPlaying("click", 0.25f, 1.7f, "a wired click");
}

}  // namespace
}  // namespace hm
