// What OpenAL Soft really mixes: the loopback device renders into memory, so these tests
// measure a one-shot's level and pitch, and one-shots sounding together.
#include "platform/audio_engine/loopback_backend.hpp"

#include <gtest/gtest.h>

#include "platform/audio_engine/audio_source.hpp"
#include "platform/audio_engine/clip_library.hpp"
#include "platform/core/scene.hpp"
#include "platform/audio_engine/audio_test_support.hpp"

namespace hm {
namespace {

using testing::InstalledBackend;
using testing::MeasuredHz;
using testing::Rms;
using testing::SineClip;

constexpr int kRate = LoopbackBackend::kDefaultRate;
constexpr float kToneAmplitude = 0.5f;
const double kToneRms = kToneAmplitude / std::sqrt(2.0);

class LoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        std::unique_ptr<LoopbackBackend> loopback = LoopbackBackend::Open(kRate, error);
        if (!loopback) GTEST_SKIP() << "no OpenAL loopback here: " << error;
        output_ = std::make_unique<InstalledBackend<LoopbackBackend>>(std::move(loopback));
        source_ = scene_.CreateNode("Speaker")->AddComponent<AudioSource>();
        source_->SetPlayOnAwake(false);
    }
    void TearDown() override {
        scene_.Unload();
        output_.reset();
    }

    // A middle stretch of the next `seconds` of output, clear of the onset and the end.
    std::vector<float> RenderMiddle(double seconds) {
        std::vector<float> all = (*output_)->Render(int(seconds * kRate));
        const std::size_t edge = all.size() / 5;
        return {all.begin() + std::ptrdiff_t(edge), all.end() - std::ptrdiff_t(edge)};
    }

    Scene scene_;
    std::unique_ptr<InstalledBackend<LoopbackBackend>> output_;
    AudioSource* source_ = nullptr;
};

TEST_F(LoopbackTest, AOneShotSoundsAtTheSourcesVolumeAndPitch) {
    struct Case {
        float volume, pitch;
    };
    for (Case c : {Case{1, 1}, Case{0.4f, 0.9f}, Case{0.35f, 1}, Case{0.5f, 1.7f}}) {
        source_->SetVolume(c.volume);
        source_->SetPitch(c.pitch);
        source_->PlayOneShot(SineClip("tone", 440, 1.0, kToneAmplitude));
        std::vector<float> out = RenderMiddle(0.5);
        EXPECT_NEAR(Rms(out, 0, out.size()), kToneRms * c.volume, 0.01 * kToneRms + 0.002)
            << "volume " << c.volume << " pitch " << c.pitch;
        EXPECT_NEAR(MeasuredHz(out, 0, out.size(), kRate), 440 * c.pitch, 440 * c.pitch * 0.01)
            << "volume " << c.volume << " pitch " << c.pitch;
        source_->Stop();
        (*output_)->Render(kRate / 10);  // let the stop settle
    }
}

TEST_F(LoopbackTest, OneShotsOverlapAndKeepTheSettingsTheyStartedWith) {
    source_->SetVolume(0.5f);
    source_->PlayOneShot(SineClip("long", 440, 2.0, kToneAmplitude));
    (*output_)->Render(kRate / 10);
    // A second effect at another volume and pitch: the first goes on unchanged beside it.
    source_->SetVolume(0.25f);
    source_->SetPitch(2);
    source_->PlayOneShot(SineClip("short", 440, 0.5, kToneAmplitude));
    EXPECT_EQ(source_->playingOneShots(), 2);
    std::vector<float> together = (*output_)->Render(kRate / 5);
    // Two unrelated sines add in power: sqrt(0.5² + 0.25²) of one tone's level.
    EXPECT_NEAR(Rms(together, 0, together.size()), kToneRms * std::sqrt(0.25 + 0.0625), 0.01);
    (*output_)->Render(kRate / 5);  // the short one (0.25 s at pitch 2) has ended
    std::vector<float> alone = RenderMiddle(0.5);
    EXPECT_NEAR(Rms(alone, 0, alone.size()), kToneRms * 0.5, 0.01);
    EXPECT_NEAR(MeasuredHz(alone, 0, alone.size(), kRate), 440, 5) << "the first keeps its own pitch";
    EXPECT_EQ(source_->playingOneShots(), 1);
}

TEST_F(LoopbackTest, StoppingTheSourceCutsEveryOneShotAtOnce) {
    source_->PlayOneShot(SineClip("a", 300, 2.0));
    source_->PlayOneShot(SineClip("b", 500, 2.0));
    (*output_)->Render(kRate / 10);
    source_->Stop();
    std::vector<float> after = (*output_)->Render(kRate / 10);
    EXPECT_LT(Rms(after, after.size() / 2, after.size()), 1e-4);
    EXPECT_FALSE(source_->isPlaying());
}

TEST_F(LoopbackTest, TheLoopingMusicPlaysPastTheEndOfItsClip) {
    ClipLibrary::Add(SineClip("loopback_test_loop", 220, 0.25));
    auto asset = AudioClipAsset::Named("loopback_test_loop");
    source_->SetClip(asset.get());
    source_->SetLoop(true);
    source_->Play();
    (*output_)->Render(kRate);  // four times the clip's length
    std::vector<float> out = RenderMiddle(0.5);
    EXPECT_NEAR(Rms(out, 0, out.size()), kToneRms, 0.01);
    EXPECT_TRUE(source_->isPlaying());
}

TEST_F(LoopbackTest, AdvanceRendersTheElapsedTimeIntoTheCapture) {
    (*output_)->Advance(0.5);
    (*output_)->Advance(1.0 / 3);
    EXPECT_NEAR(double((*output_)->Captured().size()), kRate * (0.5 + 1.0 / 3), 1.0);
    EXPECT_FALSE((*output_)->TakeCaptured().empty());
    EXPECT_TRUE((*output_)->Captured().empty());
}

}  // namespace
}  // namespace hm
