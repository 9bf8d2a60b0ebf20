// The settings' graphics choices in a real window: choosing "Shadows off" in the menu's
// settings takes the character's shadow off the pedestal in the very next frames, choosing a
// render scale draws the 3D view at that scale from the next frame, and each choice is the one
// the next launch starts with.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <memory>

#include "platform/assets/json_fields.hpp"
#include "platform/render/image.hpp"
#include "platform/store/preference_store.hpp"
#include "profile/player_prefs_contoller.hpp"
#include "profile/profile_keys.hpp"
#include "profile/zorvik_player_prefs.hpp"

namespace hm {
namespace {

std::string TempPath(const std::string& name) { return ::testing::TempDir() + "/" + std::to_string(getpid()) + "_" + name; }

// The run's standard output goes to `out` when given.
int RunMenu(const std::string& script, int frames, const std::string& profile, const std::string& shot,
            const std::string& out = "/dev/null") {
    setenv("XDG_STATE_HOME", TempPath("state").c_str(), 1);
    setenv("XDG_CONFIG_HOME", TempPath("config").c_str(), 1);
    const std::string scriptPath = TempPath("menu_script.json");
    std::ofstream(scriptPath) << script;
    const std::string command = std::string(HARROWMARK_BINARY) + " --assets " + HARROWMARK_TEST_DIR + "/../assets" +
                                " --scene 0 --size 270x480 --stats --profile " + profile + " --frames " +
                                std::to_string(frames) + " --input " + scriptPath + " --screenshot " + shot + " > " +
                                out + " 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The size of the 3D view the run drew last, from its statistics line.
std::string ViewSize(const std::string& out) {
    std::ifstream in(out);
    std::string line, size = "none";
    while (std::getline(in, line)) {
        const Json j = Json::parse(line, nullptr, false);
        if (!j.is_object() || !j.contains("stats") || !j["stats"].contains("gpu")) continue;
        const Json& view = j["stats"]["gpu"]["view"];
        if (view.is_object() && view["width"].is_number() && view["height"].is_number())
            size = std::to_string(view["width"].get<int>()) + "x" + std::to_string(view["height"].get<int>());
    }
    return size;
}

// A known player's profile: the menu stays the menu (a fresh one goes to the training first).
void KnownPlayerProfile(const std::string& path) {
    std::remove(path.c_str());
    ZorvikPlayerPrefs::SetKeys(LoadProfileKeys(DefaultProfileKeysPath()));
    std::unique_ptr<PreferenceStore> store = PreferenceStore::Open(path);
    ZorvikPlayerPrefs::SetStore(store.get());
    PlayerPrefsContoller::WriteFirstRunDefaultsIfFresh();
    ZorvikPlayerPrefs::SetStore(nullptr);
}

// The mean brightness of the pedestal left of the character's feet, where the sun drops its shadow.
float PedestalBrightness(const Image& image) {
    float sum = 0;
    int count = 0;
    for (int y = 340; y < 380; ++y)
        for (int x = 80; x < 120; ++x, ++count) {
            const Color c = image.PixelAt(x, y);
            sum += c.r + c.g + c.b;
        }
    return sum / static_cast<float>(count);
}

TEST(MenuShadowsWindow, ShadowsOffLeaveThePedestalUnshadedAtOnceAndAtTheNextLaunch) {
    const std::string profile = TempPath("shadows_profile.sqlite");
    KnownPlayerProfile(profile);
    const std::string withShadows = TempPath("menu_shadows_on.png"), without = TempPath("menu_shadows_off.png"),
                      relaunched = TempPath("menu_shadows_relaunch.png");
    const std::string closeOnly = R"([{"frame": 20, "type": "tap", "node": "Canvas/Main/Settings"},
        {"frame": 50, "type": "tap", "node": "Canvas/Overlay/SettingsPanel/Close"}])";
    const std::string chooseOff = R"([{"frame": 20, "type": "tap", "node": "Canvas/Main/Settings"},
        {"frame": 40, "type": "tap", "node": "Canvas/Overlay/SettingsPanel/Graphics"},
        {"frame": 55, "type": "tap", "node": "Canvas/Overlay/SettingsPanel/Graphics/Dropdown List/Item 0: Shadows off"},
        {"frame": 70, "type": "tap", "node": "Canvas/Overlay/SettingsPanel/Close"}])";
    ASSERT_EQ(RunMenu(closeOnly, 110, profile, withShadows), 0);
    ASSERT_EQ(RunMenu(chooseOff, 110, profile, without), 0);
    ASSERT_EQ(RunMenu("[]", 30, profile, relaunched), 0);

    const float shaded = PedestalBrightness(ReadImageFile(withShadows));
    const float unshaded = PedestalBrightness(ReadImageFile(without));
    const float next = PedestalBrightness(ReadImageFile(relaunched));
    EXPECT_GT(unshaded, shaded + 0.1f) << "the character's shadow is gone: " << shaded << " then " << unshaded;
    EXPECT_NEAR(next, unshaded, 0.05f) << "the next launch starts without shadows";
    std::remove(profile.c_str());
}

TEST(MenuShadowsWindow, AResolutionOfHalfDrawsTheViewAtHalfScaleAtOnceAndAtTheNextLaunch) {
    const std::string profile = TempPath("scale_profile.sqlite");
    KnownPlayerProfile(profile);
    const std::string shot = TempPath("menu_scale.png"), out = TempPath("menu_scale.out");
    const std::string choose = R"([{"frame": 20, "type": "tap", "node": "Canvas/Main/Settings"},
        {"frame": 40, "type": "tap", "node": "Canvas/Overlay/SettingsPanel/RenderScale"},
        {"frame": 55, "type": "tap", "node": "Canvas/Overlay/SettingsPanel/RenderScale/Dropdown List/Item 2: 50%"},
        {"frame": 70, "type": "tap", "node": "Canvas/Overlay/SettingsPanel/Close"}])";
    ASSERT_EQ(RunMenu("[]", 30, profile, shot, out), 0);
    EXPECT_EQ(ViewSize(out), "270x480") << "a profile that never chose draws at full scale";
    ASSERT_EQ(RunMenu(choose, 90, profile, shot, out), 0);
    EXPECT_EQ(ViewSize(out), "135x240") << "the view is drawn at half scale from the choice on";
    ASSERT_EQ(RunMenu("[]", 30, profile, shot, out), 0);
    EXPECT_EQ(ViewSize(out), "135x240") << "the next launch starts at half scale";
    EXPECT_EQ(ReadImageFile(shot).width, 270) << "the picture itself keeps the window's size";
    std::remove(profile.c_str());
}

}  // namespace
}  // namespace hm
