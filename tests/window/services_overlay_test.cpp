// The device services' own screens in a real window, drawn by the game's renderer over the
// preview scene: the promotion video with its progress bar, and the "Copied to clipboard"
// notice after the share button.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/render/image.hpp"

namespace hm {
namespace {

std::string TempPath(const std::string& name) { return ::testing::TempDir() + "/" + std::to_string(getpid()) + "_" + name; }

// Runs the preview scene in a window with the shipped assets; the analytics record and the
// key file are looked for in the test's temporary folder, never in the player's home.
int RunPreview(const std::string& script, int frames, const std::string& shot) {
    setenv("XDG_STATE_HOME", TempPath("state").c_str(), 1);
    setenv("XDG_CONFIG_HOME", TempPath("config").c_str(), 1);
    const std::string scriptPath = TempPath("services_script.json");
    std::ofstream(scriptPath) << script;
    const std::string command = std::string(HARROWMARK_BINARY) + " --assets " + HARROWMARK_TEST_DIR + "/../assets" +
                                " --scene-file scenes/services_preview.json --size 270x480 --profile " +
                                TempPath("services_profile.sqlite") + " --frames " + std::to_string(frames) +
                                " --input " + scriptPath + " --screenshot " + shot + " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ServicesOverlay, ThePromotionVideoCoversTheSceneWithItsProgressBar) {
    const std::string shot = TempPath("promotion.png");
    // The video has loaded after 3 s; 5 s later a third of its 15 s have played.
    ASSERT_EQ(RunPreview(R"([{"frame": 200, "type": "tap", "node": "Canvas/SafeArea/Watch"}])", 500, shot), 0);
    Image image = ReadImageFile(shot);
    ASSERT_EQ(image.width, 270);
    const Color corner = image.PixelAt(4, 100);
    EXPECT_LT(corner.r + corner.g + corner.b, 0.5f) << "the dark backdrop hides the scene";
    const int barRow = static_cast<int>(480 * (1 - 0.0925f));
    const Color played = image.PixelAt(40, barRow);
    const Color toCome = image.PixelAt(220, barRow);
    EXPECT_GT(played.r, 0.8f) << "the played part of the bar is gold";
    EXPECT_LT(played.b, 0.5f);
    EXPECT_LT(toCome.r, 0.4f) << "the rest is the grey track";
}

TEST(ServicesOverlay, SharingShowsTheCopiedNoticeOverTheScene) {
    const std::string shot = TempPath("notice.png");
    ASSERT_EQ(RunPreview(R"([{"frame": 10, "type": "tap", "node": "Canvas/SafeArea/Share"}])", 40, shot), 0);
    Image image = ReadImageFile(shot);
    ASSERT_EQ(image.width, 270);
    const int noticeRow = static_cast<int>(480 * (1 - 0.15f));
    const Color pill = image.PixelAt(30 + 135 / 4, noticeRow);
    const Color ground = image.PixelAt(10, noticeRow);
    EXPECT_LT(pill.r + pill.g + pill.b, 0.6f) << "the notice's dark pill";
    EXPECT_GT(ground.g, 0.4f) << "beside it the scene shows";
}

}  // namespace
}  // namespace hm
