/*
 * Mixes OpenAL output into memory on request, so playback moves only as far as the caller asks.
 * Open checks the extension, looks up its functions, opens a device and checks the format before
 * it creates the context and the voices; a step that fails returns null. Advance turns seconds
 * into whole frames, mixes them through Render and appends them to a bounded capture, which
 * TakeCaptured hands over.
 */
#include "platform/audio_engine/loopback_backend.hpp"

#include <algorithm>
#include <cmath>

#include <AL/alext.h>

#include "platform/audio_engine/openal_context.hpp"

namespace hm {
namespace {

LPALCRENDERSAMPLESSOFT RenderFunction(void* p) { return reinterpret_cast<LPALCRENDERSAMPLESSOFT>(p); }

}  // namespace

LoopbackBackend::LoopbackBackend(std::unique_ptr<OpenAlContext> context, int sampleRate, void* render)
    : OpenAlBackend(std::move(context), "loopback"), sampleRate_(sampleRate), render_(render) {}

std::unique_ptr<LoopbackBackend> LoopbackBackend::Open(int sampleRate, std::string& error) {
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
        error = "this OpenAL has no ALC_SOFT_loopback extension";
        return nullptr;
    }
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto formatSupported =
        reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    void* render = alcGetProcAddress(nullptr, "alcRenderSamplesSOFT");
    if (!openLoopback || !formatSupported || !render) {
        error = "the ALC_SOFT_loopback functions are missing";
        return nullptr;
    }
    auto context = std::make_unique<OpenAlContext>();
    context->device = openLoopback(nullptr);
    if (!context->device) {
        error = "the loopback device could not be opened";
        return nullptr;
    }
    if (formatSupported(context->device, sampleRate, ALC_MONO_SOFT, ALC_FLOAT_SOFT) != ALC_TRUE) {
        error = "the loopback device cannot mix mono float samples";
        return nullptr;
    }
    // No limiter and no HRTF: what a test measures is the plain sum of the voices.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, sampleRate, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE,
                                 ALC_HRTF_SOFT, ALC_FALSE, 0};
    context->context = alcCreateContext(context->device, attributes);
    if (!context->context) {
        error = "the loopback device refused a context";
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot be used here.
    std::unique_ptr<LoopbackBackend> backend(new LoopbackBackend(std::move(context), sampleRate, render));
    if (!backend->CreateVoices(error)) return nullptr;
    return backend;
}

std::vector<float> LoopbackBackend::Render(int frames) {
    std::vector<float> out(static_cast<std::size_t>(std::max(frames, 0)));
    if (out.empty()) return out;
    context().MakeCurrent();
    RenderFunction(render_)(context().device, out.data(), static_cast<ALCsizei>(out.size()));
    return out;
}

void LoopbackBackend::Advance(double seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(seconds > 0)) return;
    // The leftover fraction is carried to the next call: at 44100 frames a second a step of 0.001
    // s is 44.1 frames, so the first mixes 44 and leaves 0.1, and many short steps do not fall
    // behind the elapsed time.
    pendingFrames_ += seconds * sampleRate_;
    double whole = std::floor(pendingFrames_);
    pendingFrames_ -= whole;
    const auto limit = static_cast<std::size_t>(kMaxCaptureSeconds * sampleRate_);
    // In blocks no longer than the capture, so one huge step cannot ask for a huge buffer.
    while (whole > 0) {
        const double block = std::min(whole, static_cast<double>(limit));
        whole -= block;
        std::vector<float> samples = Render(static_cast<int>(block));
        captured_.insert(captured_.end(), samples.begin(), samples.end());
        // Trims from the front: at 44100 the limit is 120 × 44100 = 5292000 samples, so a full
        // capture that gains 44 loses its oldest 44.
        if (captured_.size() > limit)
            captured_.erase(captured_.begin(), captured_.end() - static_cast<std::ptrdiff_t>(limit));
    }
}

std::vector<float> LoopbackBackend::TakeCaptured() {
    std::vector<float> out;
    // The swap hands the samples over without copying them and leaves the capture empty; the
    // carried fraction of a frame is untouched.
    out.swap(captured_);
    return out;
}

}  // namespace hm
