// The render scale for slow devices is kept: "RenderScale" is stored with its digest, only the
// settings' three choices are taken, a profile without it (or with a value that is not one of
// them) draws at full scale, and the next launch gives the renderer the stored scale unless
// the command line asks for another.
#include <gtest/gtest.h>

#include "platform/app/command_line.hpp"
#include "platform/render/render_settings.hpp"
#include "profile/player_prefs_contoller.hpp"
#include "profile/player_prefs_keys.hpp"
#include "profile/profile_startup.hpp"
#include "profile/zorvik_player_prefs.hpp"
#include "support/installed_profile.hpp"

namespace hm {
namespace {

using Facade = PlayerPrefsContoller;
using Keys = PlayerPrefsKeys;
using Prefs = ZorvikPlayerPrefs;

class RenderScaleSettingTest : public ::testing::Test {
protected:
    void SetUp() override { RenderSettings::Reset(); }
    void TearDown() override { RenderSettings::Reset(); }

    testing::InstalledProfile profile_;
};

TEST_F(RenderScaleSettingTest, TheChoicesAreStoredWithTheirDigestAndNeverChosenReadsFull) {
    EXPECT_EQ(Facade::GetRenderScalePercent(), 100);
    for (int percent : {75, 50, 100}) {
        EXPECT_TRUE(Facade::SetRenderScalePercent(percent));
        EXPECT_EQ(Facade::GetRenderScalePercent(), percent);
        EXPECT_EQ(profile_.Store().GetInt(Keys::RenderScale, -1), percent);
    }
    EXPECT_TRUE(profile_.Store().HasKey(std::string(Keys::RenderScale) + "_encryption_check"));
}

TEST_F(RenderScaleSettingTest, AScaleThatIsNotAChoiceIsRefusedAndTheKeptOneStays) {
    ASSERT_TRUE(Facade::SetRenderScalePercent(75));
    for (int percent : {0, -50, 10, 60, 99, 101, 200}) {
        SCOPED_TRACE(percent);
        EXPECT_FALSE(Facade::SetRenderScalePercent(percent));
        EXPECT_EQ(Facade::GetRenderScalePercent(), 75) << "the kept choice stays";
    }
}

TEST_F(RenderScaleSettingTest, AStoredValueThatIsNotAChoiceReadsFull) {
    struct Case {
        const char* what;
        void (*write)(testing::InstalledProfile&);
    };
    const Case cases[] = {
        {"a value of another build", [](testing::InstalledProfile&) { Prefs::SetInt(Keys::RenderScale, 60); }},
        {"a value far out", [](testing::InstalledProfile&) { Prefs::SetInt(Keys::RenderScale, 5000); }},
        {"a hand edit without its digest", [](testing::InstalledProfile& p) { p.Store().SetInt(Keys::RenderScale, 50); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenderSettings::Reset();
        c.write(profile_);
        EXPECT_EQ(Facade::GetRenderScalePercent(), 100);
        Facade::ApplyStoredRenderScale();
        EXPECT_EQ(RenderSettings::renderScale(), 1.0f);
    }
}

TEST_F(RenderScaleSettingTest, TheNextLaunchDrawsAtTheStoredScaleUnlessTheCommandLineAsks) {
    ASSERT_TRUE(Facade::SetRenderScalePercent(50));
    profile_.Close();
    CommandLine options;
    options.profilePath = profile_.Path();
    options.sceneIndex = 1;
    OpenProfileForRun(options);
    EXPECT_EQ(RenderSettings::renderScale(), 0.5f);
    CloseProfileForRun();

    RenderSettings::Reset();
    options.renderScale = 0.8f;
    RenderSettings::SetRenderScale(*options.renderScale);  // as the run's start does
    OpenProfileForRun(options);
    EXPECT_EQ(RenderSettings::renderScale(), 0.8f) << "--render-scale wins for that run";
    CloseProfileForRun();
}

TEST_F(RenderScaleSettingTest, AProfileThatNeverChoseKeepsFullScale) {
    RenderSettings::SetRenderScale(0.6f);  // from the command line
    Facade::ApplyStoredRenderScale();
    EXPECT_EQ(RenderSettings::renderScale(), 0.6f);
}

}  // namespace
}  // namespace hm
