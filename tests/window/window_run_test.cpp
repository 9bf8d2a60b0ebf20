// The game in a real window: it opens at the asked size, writes a screenshot of its last
// frame and its frame statistics, a window closed early ends the run cleanly, and the window
// carries the game's icon and answers F11 and Ctrl+Q.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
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

// Starts a game command in the background with its output in `out`; the game's pid.
pid_t StartGame(const std::string& command, const std::string& out) {
    pid_t pid = fork();
    if (pid == 0) {
        const std::string line = "exec " + command + " > " + out + " 2>&1";
        execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// Waits until a --verbose game's window draws, then a second more.
void WaitUntilItDraws(const std::string& out) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (ReadFile(out).find("window: drawing with") == std::string::npos && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
}

// SDL turns SIGTERM into the quit event that the window's close button sends; the exit
// status after it (-1 when a signal ended the game).
int CloseAndWait(pid_t pid) {
    kill(pid, SIGTERM);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Window, ClosingTheWindowEarlyEndsTheRunCleanly) {
    const std::string shot = TempFile("closed.png");
    const std::string out = TempFile("closed.out");
    std::remove(shot.c_str());
    pid_t pid = StartGame(
        std::string(HARROWMARK_BINARY) + " " + FixtureArgs() + " --verbose --seconds 600 --stats --screenshot " + shot, out);
    ASSERT_GE(pid, 0);
    WaitUntilItDraws(out);
    const int code = CloseAndWait(pid);
    const std::string text = ReadFile(out);
    EXPECT_EQ(code, 0) << text;
    EXPECT_NE(text.find(R"("scene":"Stage")"), std::string::npos) << "the summary line is written: " << text;
    EXPECT_EQ(text.find(R"("frames":36000)"), std::string::npos) << "the run ended early";
    EXPECT_FALSE(ReadImageFile(shot).empty()) << "the last frame drawn is saved";
}

// Refused before the window opens: a run is not played to its end to find out.
TEST(Window, AScreenshotThatCannotBeWrittenFailsTheRunWithOneLine) {
    for (const char* shot : {"/no-such-folder/shot.png", "/dev/full"}) {
        test::GameRun r = RunGame(std::string("--frames 3 --size 90x160 --screenshot ") + shot);
        EXPECT_EQ(r.exitCode, 1) << r.out;
        EXPECT_EQ(test::Count(r, std::string("harrowmark: --screenshot ") + shot), 1) << r.out;
        EXPECT_EQ(test::Count(r, "\n"), 1) << "one line: " << r.out;
    }
}


// The window carries the game's icon (the one the desktop entry shows), as the X server
// reports it to a window manager.
TEST(Window, ShowsTheGamesIcon) {
    const std::string out = TempFile("icon.out"), profile = TempFile("icon.sqlite");
    std::remove(profile.c_str());
    pid_t pid = StartGame(std::string(HARROWMARK_BINARY) + " --verbose --seconds 600 --size 90x160 --profile " + profile, out);
    ASSERT_GE(pid, 0);
    WaitUntilItDraws(out);
    const std::string icon = TempFile("icon.xprop");
    // Width and height come first, then the pixels. A loaded machine may be slow to show the
    // window to other clients: ask for a few seconds.
    int xprop = -1;
    for (int attempt = 0; attempt < 20 && xprop != 0; ++attempt) {
        if (attempt) std::this_thread::sleep_for(std::chrono::milliseconds(250));
        xprop = std::system(("xprop -name Harrowmark -len 16 -f _NET_WM_ICON 32c _NET_WM_ICON > " + icon + " 2>&1").c_str());
    }
    EXPECT_EQ(CloseAndWait(pid), 0) << ReadFile(out);
    ASSERT_EQ(xprop, 0) << ReadFile(icon);
    EXPECT_NE(ReadFile(icon).find("_NET_WM_ICON(CARDINAL) = 256, 256"), std::string::npos) << ReadFile(icon);
    std::remove(profile.c_str());
}

// F11 from the keyboard or a script turns full screen on (the whole X screen of the test's
// server, 1280 × 1024) and off again (back to the asked size).
TEST(Window, F11TurnsFullScreenOnAndOff) {
    struct Case {
        const char* script;
        int width, height;
    };
    const Case cases[] = {
        // Xvfb's 1280 × 1024 screen is wider than 3:4: the game plays 768 × 1024 between bars.
        {R"([{"frame": 3, "type": "key", "key": "f11"}])", 768, 1024},
        {R"([{"frame": 3, "type": "key", "key": "f11"}, {"frame": 8, "type": "key", "key": "f11"}])", 180, 320},
    };
    for (const Case& c : cases) {
        const std::string script = TempFile("f11.json"), shot = TempFile("f11.png");
        std::ofstream(script) << c.script;
        std::remove(shot.c_str());
        test::GameRun r = RunGame("--frames 16 --size 180x320 --input " + script + " --screenshot " + shot);
        ASSERT_EQ(r.exitCode, 0) << r.out;
        Image image = ReadImageFile(shot);
        EXPECT_EQ(image.width, c.width) << c.script;
        EXPECT_EQ(image.height, c.height) << c.script;
    }
}

TEST(Window, CtrlQEndsTheRunCleanlyAfterItsFrame) {
    const std::string script = TempFile("quit.json"), shot = TempFile("quit.png");
    std::ofstream(script) << R"([{"frame": 5, "type": "key", "key": "ctrl+q"}])";
    std::remove(shot.c_str());
    test::GameRun r = RunGame("--seconds 600 --size 90x160 --input " + script + " --screenshot " + shot);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find(R"("frames":5,)"), std::string::npos) << r.out;
    EXPECT_FALSE(ReadImageFile(shot).empty()) << "the last frame drawn is saved";
}

// A level started in a window with the default flags says nothing on stderr but real
// problems: here, with no sound card, the one line that the game runs without sound (the
// sound libraries' own lines go to the debug log).
TEST(Window, ALevelStartSaysNothingButRealProblems) {
    const std::string err = TempFile("quiet.err"), profile = TempFile("quiet.sqlite");
    std::remove(profile.c_str());
    const std::string command = std::string(HARROWMARK_BINARY) +
                                " --scene-file scenes/sandbox.json --frames 10 --size 180x320 --profile " +
                                profile + " > /dev/null 2> " + err;
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(err);
    std::istringstream lines(ReadFile(err));
    for (std::string line; std::getline(lines, line);)
        EXPECT_EQ(line, "harrowmark: warning: audio: no sound device could be opened; the game runs without sound");
    std::remove(profile.c_str());
}

}  // namespace
}  // namespace hm
