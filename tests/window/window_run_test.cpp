// The game in a real window: it opens at the asked size, writes a screenshot of its last
// frame and its frame statistics, and a window closed early ends the run cleanly.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/render/image.hpp"
#include "support/game_binary.hpp"

namespace hm {
namespace {

// The window fixtures' assets and a profile of this test program's own.
std::string FixtureArgs() {
    return std::string("--assets ") + HARROWMARK_TEST_DIR + "/window/fixtures --profile " + ::testing::TempDir() +
           "/window_profile_" + std::to_string(getpid()) + ".sqlite";
}

test::GameRun RunGame(const std::string& args) { return test::RunGameBinary(FixtureArgs() + " " + args); }

std::string TempFile(const std::string& name) {
    return ::testing::TempDir() + "/" + std::to_string(getpid()) + "_" + name;
}

TEST(Window, OpensAtTheAskedSizeAndWritesTheLastFrameAndItsStatistics) {
    const std::string shot = TempFile("window.png");
    std::remove(shot.c_str());
    test::GameRun r = RunGame("--has-window");
    ASSERT_EQ(r.exitCode, 0) << "no window can open here: " << r.out;
    r = RunGame("--frames 20 --size 180x320 --stats --screenshot " + shot);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find(R"("frames":20)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(R"({"stats":{"first_frame_ms":)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(R"("frame_ms":{"mean":)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(R"("render_ms":{"mean":)"), std::string::npos) << r.out;

    Image image = ReadImageFile(shot);
    ASSERT_EQ(image.width, 180);
    ASSERT_EQ(image.height, 320);
    Color top = image.PixelAt(90, 2);
    EXPECT_GT(top.b, top.r) << "the sky is at the top";
    Color middle = image.PixelAt(90, 160);
    EXPECT_GT(middle.r, middle.b) << "the red box stands in the middle";
}

TEST(Window, TheSameScriptedRunGivesTheSamePicture) {
    const std::string a = TempFile("first.png"), b = TempFile("second.png");
    ASSERT_EQ(RunGame("--frames 15 --size 90x160 --screenshot " + a).exitCode, 0);
    ASSERT_EQ(RunGame("--frames 15 --size 90x160 --screenshot " + b).exitCode, 0);
    Image first = ReadImageFile(a), second = ReadImageFile(b);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.rgba, second.rgba);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Window, ClosingTheWindowEarlyEndsTheRunCleanly) {
    const std::string shot = TempFile("closed.png");
    const std::string out = TempFile("closed.out");
    std::remove(shot.c_str());
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const std::string command = "exec " + std::string(HARROWMARK_BINARY) + " " + FixtureArgs() + " --seconds 600 --stats --screenshot " + shot + " > " + out + " 2>&1";
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // SDL turns SIGTERM into the quit event that the window's close button sends; close once
    // the window draws.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (ReadFile(out).find("harrowmark: drawing with") == std::string::npos && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    const std::string text = ReadFile(out);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal: " << text;
    EXPECT_EQ(WEXITSTATUS(status), 0) << text;
    EXPECT_NE(text.find(R"("scene":"Stage")"), std::string::npos) << "the summary line is written: " << text;
    EXPECT_EQ(text.find(R"("frames":36000)"), std::string::npos) << "the run ended early";
    EXPECT_FALSE(ReadImageFile(shot).empty()) << "the last frame drawn is saved";
}

TEST(Window, AScreenshotThatCannotBeWrittenFailsTheRunWithOneLine) {
    test::GameRun r = RunGame("--frames 3 --size 90x160 --screenshot /no-such-folder/shot.png");
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_EQ(test::Count(r, "cannot write the screenshot /no-such-folder/shot.png"), 1) << r.out;
    EXPECT_EQ(r.summary.value("frames", -1), 3) << "the summary line is still written: " << r.out;
}

}  // namespace
}  // namespace hm
