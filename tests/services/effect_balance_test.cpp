// The feel of a shot in sound: the hit, the body's thud, the catch's sting and a star, each
// played through the game's own path (the audio manager's shared source, OpenAL mixing into
// memory) at the volume the game plays it, measured: none clips, none is louder than the shot
// itself or lost under it, and no two sound alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/app/engine.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/audio_engine/audio_clip_asset.hpp"
#include "platform/audio_engine/audio_test_support.hpp"
#include "platform/audio_engine/loopback_backend.hpp"
#include "services/audio_manager.hpp"
#include "support/installed_profile.hpp"

namespace hm {
namespace {

constexpr int kRate = LoopbackBackend::kDefaultRate;

struct Effect {
    const char* clip;  // asset file
    float volume;      // as the game plays it
};
// The volumes are the ones the effect templates and the HUD give (blood_burst.json,
// body_thud.json, hud.json's CatchAlert); the star plays at the full sounds volume.
const Effect kShot{"audio/shot.json", 1.0f};
const Effect kEffects[] = {{"audio/hit.json", 0.9f}, {"audio/thud.json", 0.85f}, {"audio/alert.json", 0.9f},
                           {"audio/star.json", 1.0f}};

struct Measure {
    double peak = 0;      // of the mixed output, full scale 1
    double loudness = 0;  // the loudest 50 ms, RMS
    double brightness = 0;  // zero crossings a second: where its energy sits
    double seconds = 0;   // until it falls 40 dB below its loudest
};

Measure Measured(const std::vector<float>& out) {
    Measure m;
    const std::size_t window = kRate / 20;
    std::vector<double> levels;
    for (std::size_t at = 0; at + window <= out.size(); at += window / 2)
        levels.push_back(testing::Rms(out, at, at + window));
    for (float s : out) m.peak = std::max(m.peak, double(std::fabs(s)));
    m.loudness = levels.empty() ? 0 : *std::max_element(levels.begin(), levels.end());
    std::size_t last = 0;
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (levels[i] > m.loudness * 0.01) last = i;
    m.seconds = double((last + 2) * window / 2) / kRate;
    int crossings = 0;
    const std::size_t end = std::min(out.size(), std::size_t(m.seconds * kRate));
    for (std::size_t i = 1; i < end; ++i) crossings += (out[i - 1] < 0) != (out[i] < 0);
    m.brightness = crossings / std::max(m.seconds, 1e-3);
    return m;
}

double Db(double ratio) { return 20 * std::log10(std::max(ratio, 1e-9)); }

class EffectBalance : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        std::unique_ptr<LoopbackBackend> loopback = LoopbackBackend::Open(kRate, error);
        if (!loopback) GTEST_SKIP() << "no OpenAL loopback here: " << error;
        output_ = std::make_unique<testing::InstalledBackend<LoopbackBackend>>(std::move(loopback));
        SceneLoadResult load = LoadSceneText(R"({"nodes": [
            {"name": "orthCamera", "children": [
                {"name": "GlobalAudioSource", "components": [{"component": "AudioSource", "playOnAwake": false}]}]},
            {"name": "Audio", "components": [{"component": "AudioManager"}]}]})", "balance.json");
        ASSERT_TRUE(load.scene) << load.error;
        SceneManager::Activate(std::move(load.scene));
        engine_.Frame(1.0f / 60);
        ASSERT_TRUE(AudioManager::Instance);
        AudioManager::Instance->SetSoundsVolume(1);
        (*output_)->Render(kRate / 10);
    }
    void TearDown() override { SceneManager::Shutdown(); }

    Measure Play(const Effect& effect) {
        const auto* clip = AssetDatabase::Load<AudioClipAsset>(effect.clip);
        EXPECT_NE(clip, nullptr) << effect.clip;
        AudioManager::Instance->PlayOneShoot(clip, 1, effect.volume);
        const Measure m = Measured((*output_)->Render(kRate * 3 / 2));
        (*output_)->Render(kRate / 10);
        return m;
    }

    testing::InstalledProfile profile_;
    std::unique_ptr<testing::InstalledBackend<LoopbackBackend>> output_;
    Engine engine_;
};

TEST_F(EffectBalance, NoEffectClipsNoneDrownsTheShotOrIsLostUnderIt) {
    const Measure shot = Play(kShot);
    ASSERT_GT(shot.loudness, 0.05) << "the shot is heard";
    for (const Effect& effect : kEffects) {
        const Measure m = Play(effect);
        EXPECT_LT(m.peak, 0.99) << effect.clip << " clips";
        const double relative = Db(m.loudness / shot.loudness);
        EXPECT_LE(relative, 0.5) << effect.clip << " is louder than the shot (" << relative << " dB)";
        EXPECT_GE(relative, -12) << effect.clip << " is lost beside the shot (" << relative << " dB)";
        RecordProperty(std::string(effect.clip) + " dB", std::to_string(relative));
        std::printf("%-18s peak %.2f  loudest 50 ms %+.1f dB of the shot  %.2f s  %.0f crossings/s\n", effect.clip,
                    m.peak, relative, m.seconds, m.brightness);
    }
}

TEST_F(EffectBalance, NoTwoEffectsSoundAlike) {
    std::vector<Measure> measures;
    for (const Effect& effect : kEffects) measures.push_back(Play(effect));
    for (std::size_t a = 0; a < measures.size(); ++a) {
        for (std::size_t b = a + 1; b < measures.size(); ++b) {
            const double brighter = std::max(measures[a].brightness, measures[b].brightness) /
                                    std::max(1.0, std::min(measures[a].brightness, measures[b].brightness));
            const double longer = std::max(measures[a].seconds, measures[b].seconds) /
                                  std::max(0.01, std::min(measures[a].seconds, measures[b].seconds));
            EXPECT_TRUE(brighter > 1.4 || longer > 1.4)
                << kEffects[a].clip << " and " << kEffects[b].clip << " differ too little in colour (" << brighter
                << "x) and length (" << longer << "x)";
        }
    }
}

}  // namespace
}  // namespace hm
