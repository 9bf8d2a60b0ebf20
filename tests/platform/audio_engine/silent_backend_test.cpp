// The silent backend plays nothing but keeps time like a sound card, so the game's questions
// ("is it still playing?") get the answers they would get with sound.
#include "platform/audio_engine/silent_backend.hpp"

#include <gtest/gtest.h>

#include "platform/audio_engine/audio_test_support.hpp"

namespace hm {
namespace {

using testing::SineClip;

// Drives SilentBackend by hand: a test starts a voice, moves time on with Advance and then asks
// for State and Position, so seconds of playback pass without waiting. Position counts seconds
// within the clip, which is elapsed time multiplied by pitch. The last test covers the functions
// that bring pitch and gain into a playable range.
TEST(SilentBackend, AVoiceRunsForItsClipsLengthDividedByPitch) {
    struct Case {
        float pitch;
        double stillPlayingAt, stoppedAt;
    };
    // The clip lasts 1 s, so pitch 2 ends it after 0.5 s and pitch 0.5 after 2 s. Each pair of
    // times brackets that end, leaving room for rounding.
    for (Case c : {Case{1, 0.95, 1.05}, Case{2, 0.45, 0.55}, Case{0.5f, 1.9, 2.1}}) {
        SilentBackend backend(4);
        backend.Start(0, {SineClip("tone", 440, 1.0), 0.5f, c.pitch, false});
        backend.Advance(c.stillPlayingAt);
        EXPECT_EQ(backend.State(0), VoiceState::Playing) << "pitch " << c.pitch;
        EXPECT_NEAR(backend.Position(0), c.stillPlayingAt * c.pitch, 1e-6);
        // Advance takes a step, not a time of day, so only the difference is passed: 0.95 s, then
        // 0.10 s more.
        backend.Advance(c.stoppedAt - c.stillPlayingAt);
        EXPECT_EQ(backend.State(0), VoiceState::Stopped) << "pitch " << c.pitch;
    }
}

TEST(SilentBackend, ALoopWrapsAroundAndAPausedVoiceHoldsItsPlace) {
    SilentBackend backend(2);
    backend.Start(1, {SineClip("loop", 220, 1.0), 1, 1, true});
    // One step crosses the loop's end twice: 2.25 s less two whole lengths leaves 0.25 s.
    backend.Advance(2.25);
    EXPECT_EQ(backend.State(1), VoiceState::Playing);
    EXPECT_NEAR(backend.Position(1), 0.25, 1e-6);
    backend.SetPaused(1, true);
    backend.Advance(5);
    EXPECT_EQ(backend.State(1), VoiceState::Paused);
    EXPECT_NEAR(backend.Position(1), 0.25, 1e-6);
    backend.SetPaused(1, false);
    backend.Advance(0.5);
    EXPECT_NEAR(backend.Position(1), 0.75, 1e-6);
}

TEST(SilentBackend, EmptyClipsBadVoicesAndOddTimesChangeNothing) {
    SilentBackend backend(1);
    backend.Start(0, {nullptr, 1, 1, false});
    EXPECT_EQ(backend.State(0), VoiceState::Stopped);
    backend.Start(0, {AudioClip::Make("empty", 44100, {}), 1, 1, true});
    EXPECT_EQ(backend.State(0), VoiceState::Stopped) << "an empty loop must not spin forever";
    // With one voice only index 0 exists, so 1 is the first index past the end.
    for (int bad : {-1, 1, 99}) {
        backend.Start(bad, {SineClip("tone", 440, 1.0), 1, 1, false});
        backend.SetGain(bad, 0.3f);
        EXPECT_EQ(backend.State(bad), VoiceState::Stopped);
    }
    backend.Start(0, {SineClip("tone", 440, 1.0), 1, 1, false});
    for (double odd : {-1.0, 0.0, std::nan("")}) backend.Advance(odd);
    EXPECT_EQ(backend.Position(0), 0);
    EXPECT_EQ(backend.State(0), VoiceState::Playing);
}

TEST(AudioLevels, PitchAndGainAreKeptWhereADeviceCanPlayThem) {
    struct Case {
        float in, pitch, gain;
    };
    // Pitch 0 is raised to kMinPitch, while gain 0 stays as silence. Infinity is not clamped to
    // the maximum: like NaN, it gives pitch 1 and gain 0.
    for (Case c : {Case{1, 1, 1}, Case{0.35f, 0.35f, 0.35f}, Case{0, kMinPitch, 0}, Case{-2, kMinPitch, 0},
                   Case{7, kMaxPitch, 1}, Case{std::nanf(""), 1, 0}, Case{INFINITY, 1, 0}}) {
        EXPECT_EQ(SanitizePitch(c.in), c.pitch) << c.in;
        EXPECT_EQ(SanitizeGain(c.in), c.gain) << c.in;
    }
}

}  // namespace
}  // namespace hm
