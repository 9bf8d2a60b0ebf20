/*
 * Plays a scene's effects through one shared AudioSource and passes the music volume on to the
 * separate music player. Awake registers the instance, then Start settles which source to use and
 * loads the stored volume. The public play methods work out pitch and final volume and meet in
 * Play, the one place that touches the source to start a sound.
 */
#include "services/audio_manager.hpp"

#include "platform/app/application.hpp"
#include "platform/assets/method_registry.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/core/log.hpp"
#include "platform/core/node.hpp"
#include "platform/core/scene.hpp"
#include "profile/player_prefs_contoller.hpp"
#include "services/background_music.hpp"

namespace hm {

HM_REGISTER_COMPONENT(AudioManager)
// Buttons, sliders and animation events of a scene may call these directly.
HM_REGISTER_METHOD(AudioManager, PlayMenuClicked)
HM_REGISTER_METHOD(AudioManager, PlayBackClicked)
HM_REGISTER_METHOD(AudioManager, PlayCharacterBuyed)
HM_REGISTER_METHOD(AudioManager, PlayStarSound)
HM_REGISTER_METHOD(AudioManager, PlayUiPop)
HM_REGISTER_METHOD(AudioManager, PlayRatingAudio)
HM_REGISTER_METHOD(AudioManager, Silence)
HM_REGISTER_METHOD(AudioManager, SetMusicVolume)
HM_REGISTER_METHOD(AudioManager, SetSoundsVolume)

namespace {

constexpr float kClickPitch = 1.7f;
constexpr float kBuyVolume = 0.7f;
constexpr int kFrameRate = 60;

}  // namespace

void AudioManager::CommonAudio::Fields(FieldVisitor& f) {
    f("UiClicked", UiClicked);
    f("CharacterBuyed", CharacterBuyed);
    f("UiBackClicked", UiBackClicked);
    f("UiPop", UiPop);
    f("StarAudio", StarAudio);
    f("RatingAudio", RatingAudio);
}

void AudioManager::Fields(FieldVisitor& f) {
    f("globalAudioSource", globalAudioSource);
    f("commonAudio", commonAudio);
    f("soundsVolume", soundsVolume);
}

void AudioManager::Awake() {
    // Both settings belong to the application, not to this scene, and are applied again whenever a
    // manager awakes.
    Application::SetVSyncCount(0);
    Application::SetTargetFrameRate(kFrameRate);
    RegisterInstance(this);
}

AudioSource* AudioManager::FindSceneSource() const {
    Node* holder = scene().Find(kGlobalSourcePath);
    // The camera may sit below a root of its own; look for it by name then.
    if (!holder)
        if (Node* camera = scene().FindByName("orthCamera")) holder = camera->FindChild("GlobalAudioSource");
    // A missing node and a node without an AudioSource both end as null, which Start reports with
    // one warning.
    return holder ? holder->GetComponent<AudioSource>() : nullptr;
}

void AudioManager::Start() {
    // A source set in the scene wins; the search runs only when there is none.
    if (!globalAudioSource) {
        globalAudioSource = FindSceneSource();
        if (!globalAudioSource)
            Log::Warning(std::string("AudioManager on \"") + node().name() + "\": no globalAudioSource and no " +
                         kGlobalSourcePath + " with an AudioSource; effects stay silent");
    }
    // This replaces whatever value the scene gave the field; an effect played before Start still
    // uses the scene's value.
    soundsVolume = PlayerPrefsContoller::getSoundsVolumeValue();
}

// The volume arrives final: callers have already multiplied in soundsVolume, so applying it here
// too would count it twice. Without a source the call does nothing.
void AudioManager::Play(const AudioClipAsset* clip, float pitch, float volume) {
    AudioSource* source = globalAudioSource.Get();
    if (!source) return;
    source->SetPitch(pitch);
    source->SetVolume(volume);
    source->PlayOneShot(clip);
}

void AudioManager::PlayOneShoot(const AudioClipAsset* clip, float pitch, float volume) {
    // The caller's volume scales the player's setting: a setting of 0.5 and a volume of 0.8 play
    // at 0.4.
    Play(clip, pitch, soundsVolume * volume);
}

void AudioManager::PlayMenuClicked() { Play(commonAudio.UiClicked.Get(), kClickPitch, soundsVolume); }

void AudioManager::PlayBackClicked() { Play(commonAudio.UiBackClicked.Get(), kClickPitch, soundsVolume); }

// The purchase sound is toned down relative to the other interface sounds: at a setting of 0.5 it
// plays at 0.35.
void AudioManager::PlayCharacterBuyed() { Play(commonAudio.CharacterBuyed.Get(), 1, soundsVolume * kBuyVolume); }

void AudioManager::PlayStarSound() { Play(commonAudio.StarAudio.Get(), 1, soundsVolume); }

void AudioManager::PlayUiPop() { Play(commonAudio.UiPop.Get(), 1, soundsVolume); }

void AudioManager::PlayRatingAudio() { Play(commonAudio.RatingAudio.Get(), 1, soundsVolume); }

void AudioManager::Silence() {
    // Interface sounds are cut along with shots, since they share the source; later plays work as
    // before.
    if (AudioSource* source = globalAudioSource.Get()) source->Stop();
}

void AudioManager::SetMusicVolume(float value) {
    BackgroundMusic* music = BackgroundMusic::Instance();
    // The conditional covers a missing music player and the if a player without a source. The
    // value goes to the music source directly and leaves soundsVolume untouched.
    if (AudioSource* source = music ? music->audioSource() : nullptr) source->SetVolume(value);
}

// The new value applies from the next effect on. It is not written to the profile here, so the
// next manager to start reads the stored one.
void AudioManager::SetSoundsVolume(float value) { soundsVolume = value; }

}  // namespace hm
