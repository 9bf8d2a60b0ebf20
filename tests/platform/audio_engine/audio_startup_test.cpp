// A headless run never touches a sound card: start-up gives it the silent backend whatever
// was installed before, and shut-down returns to silence.
#include "platform/audio_engine/audio_startup.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/app/command_line.hpp"
#include "platform/audio_engine/audio_output.hpp"
#include "platform/audio_engine/clip_library.hpp"
#include "platform/audio_engine/clip_synth.hpp"
#include "platform/audio_engine/loopback_backend.hpp"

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

// The music loop is played by its length on the silent backend; its samples are made only
// when something reads them (a sound card, the loopback, or a run with sound at start-up).
TEST(AudioStartup, TheMusicIsSynthesizedOnlyWhenItsSamplesAreRead) {
    ClipLibrary::Clear();
    const ClipHandle music = ClipLibrary::Find("music");
    ASSERT_TRUE(music);
    EXPECT_FALSE(music->HasSamples());
    EXPECT_GT(music->lengthSeconds(), 5.0);
    const std::size_t frames = music->frameCount();
    EXPECT_EQ(music->samples().size(), frames);
    EXPECT_TRUE(music->HasSamples());
    EXPECT_TRUE(std::any_of(music->samples().begin(), music->samples().end(), [](float s) { return s != 0.0f; }));

    ClipLibrary::Clear();
    ClipLibrary::SynthesizeAll();
    EXPECT_TRUE(ClipLibrary::Find("music")->HasSamples()) << "a run with sound makes everything at start-up";
}

// A run with sound makes its clips on a worker while the window starts: every clip is there at
// once, and a clip read before the worker reaches it (or while it makes it) has the very
// samples the same clip made on the main thread has.
TEST(AudioStartup, BackgroundSynthesisGivesTheSameSamplesAsSynthesisOnTheSpot) {
    ClipLibrary::Clear();
    std::vector<std::vector<float>> onTheSpot;
    for (std::string_view name : SynthesizedClipNames()) onTheSpot.push_back(ClipLibrary::Find(name)->samples());

    ClipLibrary::Clear();
    ClipLibrary::SynthesizeAllInBackground();
    for (std::string_view name : SynthesizedClipNames()) EXPECT_TRUE(ClipLibrary::IsMade(name)) << name;
    // Read in the opposite order to the worker's, so the two meet halfway.
    const auto names = SynthesizedClipNames();
    for (std::size_t i = names.size(); i-- > 0;)
        EXPECT_EQ(ClipLibrary::Find(names[i])->samples(), onTheSpot[i]) << names[i];
    ClipLibrary::FinishSynthesis();
    for (std::string_view name : SynthesizedClipNames()) EXPECT_TRUE(ClipLibrary::Find(name)->HasSamples()) << name;
}

}  // namespace
}  // namespace hm
