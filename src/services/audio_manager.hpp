// AudioManager: every sound effect of a scene goes through its one shared source, at the
// player's sounds volume. Each play sets the source's pitch, then its volume, then plays the
// clip once on it, so effects overlap; stopping the source (Silence) cuts them all. The
// interface sounds come from the scene's CommonAudio clips; shots and hits are handed in.
//
// The odd spellings (`PlayCharacterBuyed`) are fixed names of the game's files and wired calls:
// never correct them (docs/architecture.md, "Names that look misspelt").
#pragma once

#include "platform/audio_engine/audio_clip_asset.hpp"
#include "platform/audio_engine/audio_source.hpp"
#include "platform/core/component.hpp"
#include "platform/core/singleton.hpp"

namespace hm {

class AudioManager : public Component, public Singleton<AudioManager> {
    HM_COMPONENT(AudioManager)
public:
    // The interface clips, set in the scene.
    struct CommonAudio {
        Ref<AudioClipAsset> UiClicked;
        Ref<AudioClipAsset> CharacterBuyed;
        Ref<AudioClipAsset> UiBackClicked;
        Ref<AudioClipAsset> UiPop;
        Ref<AudioClipAsset> StarAudio;
        Ref<AudioClipAsset> RatingAudio;
        void Fields(FieldVisitor& f);
    };

    // The one source that plays every effect; when the scene leaves it unset, Start takes
    // the source of the node "orthCamera/GlobalAudioSource".
    Ref<AudioSource> globalAudioSource;
    CommonAudio commonAudio;
    // The player's sounds volume, 0 to 1; read from the profile at start.
    float soundsVolume = 1;

    void Fields(FieldVisitor& f) override;

    AudioSource* GlobalAudioSource() const { return globalAudioSource.Get(); }

    // A clip handed in by the game, at `pitch` and soundsVolume × `volume`.
    void PlayOneShoot(const AudioClipAsset* clip, float pitch, float volume);
    void PlayOneShoot(const Ref<AudioClipAsset>& clip, float pitch, float volume) {
        PlayOneShoot(clip.Get(), pitch, volume);
    }
    void PlayMenuClicked();
    void PlayBackClicked();
    void PlayCharacterBuyed();
    void PlayStarSound();
    void PlayUiPop();
    void PlayRatingAudio();
    // Stops the shared source, cutting every effect still sounding on it.
    void Silence();
    // The music player's volume (nothing before a music player exists).
    void SetMusicVolume(float value);
    void SetSoundsVolume(float value);

    void Awake() override;
    void Start() override;

    // Where Start looks for the shared source when the scene sets none.
    static constexpr const char* kGlobalSourcePath = "orthCamera/GlobalAudioSource";

private:
    void Play(const AudioClipAsset* clip, float pitch, float volume);
    AudioSource* FindSceneSource() const;
};

}  // namespace hm
