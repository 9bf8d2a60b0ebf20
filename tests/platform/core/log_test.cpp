// The debug log: Info lines stay off the console unless asked for, but always reach the
// mirror file and every capture; warnings and errors always reach the console.
#include "platform/core/log.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace hm {
namespace {

class LogConsole : public ::testing::Test {
protected:
    void TearDown() override {
        Log::SetConsoleLevel(LogLevel::Warning);
        Log::MirrorToFile("");
    }

    // What the lines put on stderr (no capture may be alive, or the console stays quiet).
    static std::string Console(const std::vector<std::pair<LogLevel, std::string>>& lines) {
        ::testing::internal::CaptureStderr();
        for (const auto& [level, text] : lines) Log::Write(level, text);
        return ::testing::internal::GetCapturedStderr();
    }
};

TEST_F(LogConsole, ByDefaultOnlyWarningsAndErrorsReachTheConsole) {
    EXPECT_EQ(Log::ConsoleLevel(), LogLevel::Warning);
    const std::string out = Console({{LogLevel::Info, "Selected character: Rio"},
                                     {LogLevel::Warning, "no sound"},
                                     {LogLevel::Error, "bad file"}});
    EXPECT_EQ(out, "harrowmark: warning: no sound\nharrowmark: error: bad file\n");
}

TEST_F(LogConsole, AVerboseRunShowsTheDebugLinesToo) {
    Log::SetConsoleLevel(LogLevel::Info);
    EXPECT_EQ(Console({{LogLevel::Info, "Camera Canceled"}, {LogLevel::Warning, "w"}}), "Camera Canceled\nharrowmark: warning: w\n");
}

TEST_F(LogConsole, TheMirrorFileAndCapturesGetEveryLineWhateverTheConsoleShows) {
    const std::string path = ::testing::TempDir() + "/log_mirror_" + std::to_string(getpid()) + ".txt";
    std::remove(path.c_str());
    ASSERT_TRUE(Log::MirrorToFile(path));
    EXPECT_EQ(Console({{LogLevel::Info, "False : 0"}}), "");
    {
        LogCapture capture;
        Log::Info("Selected character: Rio");
        EXPECT_EQ(capture.Lines(), std::vector<std::string>{"Selected character: Rio"});
    }
    Log::MirrorToFile("");
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "False : 0\nSelected character: Rio\n");
    std::remove(path.c_str());
}

}  // namespace
}  // namespace hm
