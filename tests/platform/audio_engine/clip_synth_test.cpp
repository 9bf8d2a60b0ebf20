// The game's built-in sounds: every recipe makes a clip that is audible, stays below full
// scale and comes out the same on every run; clip assets name them.
#include "platform/audio_engine/clip_synth.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/assets/asset_database.hpp"
#include "platform/assets/json_fields.hpp"
#include "platform/audio_engine/audio_clip_asset.hpp"
#include "platform/audio_engine/clip_library.hpp"

namespace hm {
namespace {

// Tests the synthesized clips by reading their samples back, without installing a backend. The
// first tests call SynthesizeClip directly, while the asset test starts from a JSON file and
// follows its name to the clip that ClipLibrary shares. Peak gives the largest sample magnitude,
// so a swing to -0.8 counts like one to 0.8, and a clip without samples gives 0. The last test
// passes hand-written samples to AudioClip to show how out-of-range values are stored.
float Peak(const AudioClip& clip) {
    float peak = 0;
    for (float s : clip.samples()) peak = std::max(peak, std::fabs(s));
    return peak;
}

TEST(ClipSynth, EveryRecipeMakesAnAudibleClipBelowFullScaleTheSameEachTime) {
    for (std::string_view name : {"shot", "shot_silenced", "step_out", "wall_hit", "ricochet", "click", "back", "pop",
                                  "star", "rating", "coin", "win", "lose", "music", "hit", "thud", "alert"}) {
        ClipHandle clip = SynthesizeClip(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->name(), name);
        EXPECT_EQ(clip->sampleRate(), kSynthRate);
        EXPECT_GT(clip->lengthSeconds(), 0.03) << name;
        EXPECT_GT(Peak(*clip), 0.3f) << name;
        EXPECT_LT(Peak(*clip), 1.0f) << name;
        // A second synthesis must match float for float, so a recipe may not draw on the clock, an
        // unseeded random source or state left by an earlier call.
        EXPECT_EQ(SynthesizeClip(name)->samples(), clip->samples()) << name << " differs between runs";
    }
    EXPECT_EQ(SynthesizeClip("no such sound"), nullptr);
}

TEST(ClipSynth, TheMusicLoopHasNoSeamAndLastsSeveralBars) {
    ClipHandle music = SynthesizeClip("music");
    ASSERT_TRUE(music);
    EXPECT_GT(music->lengthSeconds(), 8);
    const std::vector<float>& s = music->samples();
    // Across the wrap the wave moves no more than it does between neighbours inside the clip.
    float largestStep = 0;
    // The limit is taken from the clip itself, so it follows the music when the recipe changes.
    for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(std::fabs(s.front() - s.back()), largestStep);
}

TEST(ClipSynth, TheShotIsLouderThanTheSilencedShot) {
    const auto energy = [](const AudioClip& clip) {
        double sum = 0;
        for (float v : clip.samples()) sum += double(v) * v;
        return sum;
    };
    // The energies are sums, not averages, so a longer clip also scores higher. For equal lengths,
    // a factor of 4 in energy is a factor of 2 in amplitude.
    EXPECT_GT(energy(*SynthesizeClip("shot")), 4 * energy(*SynthesizeClip("shot_silenced")));
}

TEST(AudioClipAsset, EveryClipFileOfTheGameNamesAKnownClipAndAnUnknownNameIsRefused) {
    for (const char* file : {"audio/shot.json", "audio/shot_silenced.json", "audio/step_out.json",
                             "audio/wall_hit.json", "audio/ricochet.json", "audio/click.json", "audio/back.json",
                             "audio/pop.json", "audio/star.json", "audio/rating.json", "audio/coin.json", "audio/win.json",
                             "audio/lose.json", "audio/music.json"}) {
        auto* asset = AssetDatabase::Load<AudioClipAsset>(file);
        ASSERT_TRUE(asset) << file;
        ASSERT_TRUE(asset->clip()) << file;
        EXPECT_EQ(asset->clip(), ClipLibrary::Find(asset->name)) << "clips are made once and shared";
    }
    auto unknown = AudioClipAsset::Named("trumpet");
    std::optional<AssetProblem> problem = unknown->Validate();
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->field, "name");
    EXPECT_NE(problem->message.find("trumpet"), std::string::npos);
    EXPECT_EQ(unknown->clip(), nullptr);
}

TEST(AudioClip, SamplesAreKeptWithinFullScaleAndRatesWithinReach) {
    // NaN needs its own case because it fails every ordered comparison; here it becomes 0 while 2
    // and -3 become 1 and -1.
    ClipHandle clip = AudioClip::Make("wild", 5, {2.0f, -3.0f, std::nanf(""), 0.25f});
    EXPECT_EQ(clip->samples(), (std::vector<float>{1.0f, -1.0f, 0.0f, 0.25f}));
    EXPECT_EQ(clip->sampleRate(), AudioClip::kMinRate);
    ClipHandle pcm = AudioClip::FromPcm16("pcm", 44100, {32767, -32767, 0});
    // The comparison is exact: dividing by 32768 would turn 32767 into about 0.99997 and fail.
    EXPECT_EQ(pcm->samples(), (std::vector<float>{1.0f, -1.0f, 0.0f}));
    EXPECT_NE(clip->id(), pcm->id());
}

}  // namespace
}  // namespace hm
