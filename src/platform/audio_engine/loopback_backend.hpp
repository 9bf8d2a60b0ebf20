// LoopbackBackend: OpenAL Soft mixing into memory instead of a sound card (the
// ALC_SOFT_loopback extension). Tests use it to measure what was really played; it mixes
// mono float samples at a fixed rate. Advance renders the elapsed time into a capture
// buffer; Render mixes a number of frames directly.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio_engine/openal_backend.hpp"

namespace hm {

class LoopbackBackend : public OpenAlBackend {
public:
    // Null, with the reason in `error`, when the OpenAL in use lacks the extension or the
    // float mono format.
    static std::unique_ptr<LoopbackBackend> Open(int sampleRate, std::string& error);
    static constexpr int kDefaultRate = 44100;
    // The capture keeps at most this much; older output is dropped first.
    static constexpr double kMaxCaptureSeconds = 120;

    int sampleRate() const { return sampleRate_; }
    // Mixes the next `frames` frames of output.
    std::vector<float> Render(int frames);
    // Renders `seconds` of output (carrying fractions of a frame) into the capture.
    void Advance(double seconds) override;
    const std::vector<float>& Captured() const { return captured_; }
    std::vector<float> TakeCaptured();

private:
    LoopbackBackend(std::unique_ptr<OpenAlContext> context, int sampleRate, void* render);

    int sampleRate_;
    void* render_;  // alcRenderSamplesSOFT, looked up at open
    double pendingFrames_ = 0;
    std::vector<float> captured_;
};

}  // namespace hm
