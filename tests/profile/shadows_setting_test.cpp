// The graphics choice is kept: "Shadows" is stored with its digest like every profile value,
// reads as on when the player never chose (or the value was edited by hand), and the next
// launch gives the renderer the stored choice.
#include <gtest/gtest.h>

#include <memory>

#include "platform/app/command_line.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/store/preference_store.hpp"
#include "support/installed_profile.hpp"
#include "profile/player_prefs_contoller.hpp"
#include "profile/player_prefs_keys.hpp"
#include "profile/profile_startup.hpp"
#include "profile/zorvik_player_prefs.hpp"

namespace hm {
namespace {

using Facade = PlayerPrefsContoller;
using Keys = PlayerPrefsKeys;
using Prefs = ZorvikPlayerPrefs;

class ShadowsSettingTest : public ::testing::Test {
protected:
    void SetUp() override {
        RenderSettings::Reset();
    }
    void TearDown() override {
        RenderSettings::Reset();
    }

    testing::InstalledProfile profile_;
};

TEST_F(ShadowsSettingTest, IsStoredWithItsDigestAndReadsOnWhenNeverChosen) {
    EXPECT_TRUE(Facade::GetShadows()) << "a profile that never chose has shadows";
    Facade::SetShadows(false);
    EXPECT_FALSE(Facade::GetShadows());
    EXPECT_EQ(profile_.Store().GetInt(Keys::Shadows, -1), 0);
    EXPECT_TRUE(profile_.Store().HasKey(std::string(Keys::Shadows) + "_encryption_check"));
    Facade::SetShadows(true);
    EXPECT_TRUE(Facade::GetShadows());
    profile_.Store().SetInt(Keys::Shadows, 0);  // an edit by hand, without its digest
    EXPECT_TRUE(Facade::GetShadows()) << "a tampered choice reads as the default, shadows on";
}

TEST_F(ShadowsSettingTest, TheNextLaunchStartsWithThePlayersChoice) {
    Facade::SetShadows(false);
    profile_.Close();

    CommandLine options;
    options.profilePath = profile_.Path();
    options.sceneIndex = 1;
    OpenProfileForRun(options);
    EXPECT_EQ(RenderSettings::shadows(), ShadowQuality::Disable);
    Facade::SetShadows(true);
    CloseProfileForRun();

    RenderSettings::Reset();
    OpenProfileForRun(options);
    EXPECT_EQ(RenderSettings::shadows(), ShadowQuality::HardOnly) << "on, as the settings' entry 1 sets it";
    CloseProfileForRun();
}

TEST_F(ShadowsSettingTest, AProfileThatNeverChoseKeepsTheProjectsDefault) {
    Facade::ApplyStoredShadows();
    EXPECT_EQ(RenderSettings::shadows(), ShadowQuality::All);
}

}  // namespace
}  // namespace hm
