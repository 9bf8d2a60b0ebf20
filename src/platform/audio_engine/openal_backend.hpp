// OpenAlBackend: voices are OpenAL Soft sources, clips are uploaded once as buffers.
// Sources are listener-relative at the origin with no distance model: the game's sounds
// are flat, only gain and pitch shape them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio_engine/audio_backend.hpp"

namespace hm {

struct OpenAlContext;

class OpenAlBackend : public AudioBackend {
public:
    // The default output device, or null with the reason in `error`.
    static std::unique_ptr<OpenAlBackend> OpenDevice(std::string& error);
    ~OpenAlBackend() override;

    static constexpr int kVoices = 32;

    const char* Name() const override { return name_; }
    int VoiceCount() const override { return static_cast<int>(voices_.size()); }
    void Start(int voice, const VoiceStart& start) override;
    void Stop(int voice) override;
    void SetPaused(int voice, bool paused) override;
    void SetGain(int voice, float gain) override;
    void SetPitch(int voice, float pitch) override;
    void SetLoop(int voice, bool loop) override;
    VoiceState State(int voice) const override;
    double Position(int voice) const override;
    void Advance(double) override {}

protected:
    OpenAlBackend(std::unique_ptr<OpenAlContext> context, const char* name);
    // Makes the sources; false (with `error`) when OpenAL gives none.
    bool CreateVoices(std::string& error);
    OpenAlContext& context() const { return *context_; }

private:
    struct Voice {
        unsigned source = 0;
        ClipHandle clip;  // keeps the clip, and so its buffer, alive while attached
    };
    struct UploadedClip {
        std::weak_ptr<const AudioClip> clip;
        unsigned buffer = 0;
    };
    const Voice* At(int voice) const;
    unsigned BufferFor(const ClipHandle& clip);
    void ForgetExpiredBuffers();

    std::unique_ptr<OpenAlContext> context_;
    const char* name_;
    std::vector<Voice> voices_;
    std::unordered_map<std::uint64_t, UploadedClip> buffers_;  // by clip id
};

}  // namespace hm
