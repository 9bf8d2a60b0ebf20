// A headless run never touches a sound card: start-up gives it the silent backend whatever
// was installed before, and shut-down returns to silence.
#include "platform/audio/audio_startup.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/app/command_line.hpp"
#include "platform/audio/audio_output.hpp"
#include "platform/audio/loopback_backend.hpp"

namespace hm {
namespace {

TEST(AudioStartup, AHeadlessRunIsSilentAndShutDownReturnsToSilence) {
    std::string error;
    if (std::unique_ptr<LoopbackBackend> loopback = LoopbackBackend::Open(44100, error))
        AudioOutput::Install(std::move(loopback));
    CommandLine options;
    options.headless = true;
    EXPECT_EQ(StartAudioForRun(options), "");
    EXPECT_STREQ(AudioOutput::Backend().Name(), "silent");
    AudioOutput::Install(std::unique_ptr<AudioBackend>(LoopbackBackend::Open(44100, error).release()));
    StopAudioForRun();
    EXPECT_STREQ(AudioOutput::Backend().Name(), "silent");
}

}  // namespace
}  // namespace hm
