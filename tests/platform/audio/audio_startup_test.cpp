// A headless run never touches a sound card: start-up gives it the silent backend whatever
// was installed before, and shut-down returns to silence.
#include "platform/audio/audio_startup.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/app/command_line.hpp"
#include "platform/audio/audio_output.hpp"
#include "platform/audio/clip_library.hpp"
#include "platform/audio/clip_synth.hpp"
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

// A headless run makes no sound the run does not play: each built-in clip is synthesized by
// its first use, not at start-up (synthesis is most of a headless start).
TEST(AudioStartup, AHeadlessRunSynthesizesOnlyTheClipsItPlays) {
    ClipLibrary::Clear();
    CommandLine options;
    options.headless = true;
    ASSERT_EQ(StartAudioForRun(options), "");
    for (std::string_view name : SynthesizedClipNames()) EXPECT_FALSE(ClipLibrary::IsMade(name)) << name;

    ASSERT_TRUE(ClipLibrary::Find("shot"));
    for (std::string_view name : SynthesizedClipNames()) EXPECT_EQ(ClipLibrary::IsMade(name), name == "shot") << name;
    StopAudioForRun();
}

}  // namespace
}  // namespace hm
