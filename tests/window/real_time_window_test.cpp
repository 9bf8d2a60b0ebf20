// A window that plays against the clock, vertical sync off: ten seconds of real time are ten
// seconds of the game whatever the window draws at, fewer pictures than steps or more.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/assets/json_fields.hpp"

namespace hm {
namespace {

constexpr double kRealSeconds = 10;

struct WindowRun {
    int drawRate = 0;
    pid_t pid = -1;
    std::string out;
};

// The fixture's stage in a small window, against the clock at this drawing rate.
pid_t StartRealTimeRun(int drawRate, const std::string& out) {
    const std::string profile = ::testing::TempDir() + "/real_time_" + std::to_string(getpid()) + "_" +
                                std::to_string(drawRate) + ".sqlite";
    const std::string command = std::string("exec ") + HARROWMARK_BINARY + " --assets " + HARROWMARK_TEST_DIR +
                                "/window/fixtures --profile " + profile + " --size 90x160 --real-time --seconds " +
                                std::to_string(kRealSeconds) + " --display-hz " + std::to_string(drawRate) +
                                " --stats > " + out + " 2>&1";
    pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// The summary and the statistics lines of a finished run.
std::vector<Json> JsonLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<Json> lines;
    for (std::string line; std::getline(in, line);) {
        Json parsed = Json::parse(line, nullptr, false);
        if (parsed.is_object()) lines.push_back(parsed);
    }
    return lines;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(WindowRealTime, TenSecondsOfRealTimeAreTenSecondsOfTheGameAtAnyDrawingRate) {
    // Side by side, so the three take ten seconds in all.
    std::vector<WindowRun> runs;
    for (int rate : {24, 144, 400}) {
        WindowRun run;
        run.drawRate = rate;
        run.out = ::testing::TempDir() + "/real_time_" + std::to_string(getpid()) + "_" + std::to_string(rate) + ".out";
        runs.push_back(run);
    }
    const auto start = std::chrono::steady_clock::now();
    for (WindowRun& run : runs) run.pid = StartRealTimeRun(run.drawRate, run.out);
    for (WindowRun& run : runs) {
        int status = 0;
        ASSERT_EQ(waitpid(run.pid, &status, 0), run.pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadAll(run.out);
    }
    EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), kRealSeconds);

    for (const WindowRun& run : runs) {
        const std::vector<Json> lines = JsonLines(run.out);
        ASSERT_EQ(lines.size(), 2u) << ReadAll(run.out);
        const Json& summary = lines[0];
        const Json& stats = lines[1]["stats"];
        const double gameSeconds = summary.value("seconds", 0.0);
        EXPECT_NEAR(gameSeconds, kRealSeconds, kRealSeconds * 0.02) << run.drawRate << " Hz: " << ReadAll(run.out);
        const long steps = stats.value("steps", 0L), frames = stats.value("frames", 0L);
        EXPECT_EQ(steps, summary.value("frames", -1L)) << "the summary counts steps";
        if (run.drawRate < 60) EXPECT_LT(frames, steps * 3 / 4) << run.drawRate << " Hz draws fewer pictures than steps";
        else EXPECT_GT(frames, steps * 3 / 2) << run.drawRate << " Hz draws more pictures than steps";
    }
}

}  // namespace
}  // namespace hm
