// AudioSource: plays sounds from a node. Its own clip plays with Play (the music, looping);
// PlayOneShot plays any clip once on a voice of its own, so effects overlap. A one-shot
// keeps the volume and pitch the source had when it began: an effect played next, with its
// own pitch and volume, does not bend the ones still sounding. Mute silences everything
// the source plays without stopping it; Stop ends everything, one-shots included.
#pragma once

#include <vector>

#include "platform/audio_engine/audio_clip.hpp"
#include "platform/audio_engine/audio_clip_asset.hpp"
#include "platform/audio_engine/voice_pool.hpp"
#include "platform/core/component.hpp"

namespace hm {

class AudioSource : public Component {
    HM_COMPONENT(AudioSource)
public:
    void Fields(FieldVisitor& f) override;

    // --- settings -------------------------------------------------------------------
    AudioClipAsset* clip() const { return clip_.Get(); }
    // Takes effect at the next Play.
    void SetClip(AudioClipAsset* clip) { clip_ = clip; }
    // 0 to 1; applies at once to the clip that is playing.
    float volume() const { return volume_; }
    void SetVolume(float volume);
    // Playback speed (and so pitch), 0.01 to 3; applies at once to the clip that is playing.
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    // Play the clip when the source starts (and each time it is enabled again).
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    // --- playing --------------------------------------------------------------------
    // Plays the clip from its start (restarting it if it plays); nothing without a clip.
    void Play();
    // Ends the clip and every one-shot.
    void Stop();
    // Holds the clip and the one-shots where they are; UnPause carries on from there.
    void Pause();
    void UnPause();
    // Plays a clip once at volume × volumeScale, beside whatever else is sounding.
    void PlayOneShot(const AudioClipAsset* clip, float volumeScale = 1);
    void PlayOneShot(const ClipHandle& clip, float volumeScale = 1);

    // The clip or a one-shot is sounding (a paused source is not playing).
    bool isPlaying() const;
    // One-shots still sounding.
    int playingOneShots() const;
    // Seconds into the clip, 0 when it does not play.
    double time() const;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct OneShot {
        VoiceHandle voice;
        float gain;  // the source's volume × the one-shot's scale, when it began
    };
    float ClipGain() const;
    void ForgetEndedOneShots();
    void ReleaseAll();
    void PlayIfAutomatic();

    Ref<AudioClipAsset> clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool playOnAwake_ = true;
    bool mute_ = false;

    VoiceHandle clipVoice_;
    std::vector<OneShot> oneShots_;
    bool started_ = false;
};

}  // namespace hm
