#include "platform/audio_engine/audio_startup.hpp"

#include <memory>

#include "platform/app/command_line.hpp"
#include "platform/app/shell.hpp"
#include "platform/audio_engine/audio_output.hpp"
#include "platform/audio_engine/clip_library.hpp"
#include "platform/audio_engine/openal_backend.hpp"
#include "platform/audio_engine/silent_backend.hpp"
#include "platform/audio_engine/sound_library_chatter.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_system.hpp"

namespace hm {
namespace {

class AudioClock : public SceneSystem {
public:
    void OnInput(const std::vector<InputEvent>&) override { AudioOutput::SyncFrame(); }
};

}  // namespace

std::unique_ptr<SceneSystem> NewAudioClock(Scene&) { return std::make_unique<AudioClock>(); }

std::string StartAudioForRun(const CommandLine& options) {
    if (!RunsInWindow(options)) {
        AudioOutput::Install(std::make_unique<SilentBackend>());
        return {};
    }
    RouteSoundLibraryChatter(options.verbose);
    std::string error;
    std::unique_ptr<OpenAlBackend> device = OpenAlBackend::OpenDevice(error);
    if (!device) {
        // Nothing will be heard: the clips are played by their lengths and never made.
        Log::Warning("audio: " + error + "; the game runs without sound");
        AudioOutput::Install(std::make_unique<SilentBackend>());
        return {};
    }
    AudioOutput::Install(std::move(device));
    // Made while the first frames are drawn, so the first shot or click never waits for its
    // sound and the window does not wait for them either.
    ClipLibrary::SynthesizeAllInBackground();
    return {};
}

void StopAudioForRun() {
    ClipLibrary::FinishSynthesis();
    AudioOutput::Install(std::make_unique<SilentBackend>());
}

}  // namespace hm
