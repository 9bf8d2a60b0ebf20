// The game binary's command line and its headless runs.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/app/command_line.hpp"

namespace hm {
namespace {

struct RunResult {
    int exitCode;
    std::string out;
};

RunResult RunGameBinary(const std::string& args) {
    std::string command = std::string(HARROWMARK_BINARY) + " " + args + " 2>&1";
    RunResult result{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) result.out += buffer.data();
    int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The tiny example scene: a turntable, no profile, no menu.
std::string ExampleRun(const std::string& args) {
    return std::string("--scene-file ") + HARROWMARK_TEST_DIR + "/fixtures/scenes/example.json --profile " +
           testing::TempDir() + "/shell_profile.sqlite " + args;
}

TEST(Shell, AHeadlessRunPrintsItsSummaryLine) {
    RunResult r = RunGameBinary(ExampleRun("--headless --frames 30 --dt 0.02"));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find(R"("frames":30)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(R"("scene":"Example")"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(R"("seconds":0.6)"), std::string::npos) << r.out;
}

TEST(Shell, TwoRunsWithTheSameArgumentsGiveIdenticalDumps) {
    std::string a = testing::TempDir() + "/dump_a.json", b = testing::TempDir() + "/dump_b.json";
    ASSERT_EQ(RunGameBinary(ExampleRun("--headless --seconds 1 --dump " + a)).exitCode, 0);
    ASSERT_EQ(RunGameBinary(ExampleRun("--headless --seconds 1 --dump " + b)).exitCode, 0);
    std::string first = ReadFile(a);
    EXPECT_NE(first.find("\"Turntable/Arm\""), std::string::npos);
    EXPECT_EQ(first, ReadFile(b));
}

TEST(Shell, ABadSceneFileFailsWithItsErrorLine) {
    RunResult r = RunGameBinary("--headless --frames 1 --scene-file scenes/none.json");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("scenes/none.json: cannot read the file"), std::string::npos) << r.out;
}

TEST(Shell, HelpAndVersionAnswerAndExitCleanly) {
    RunResult help = RunGameBinary("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("usage: harrowmark"), std::string::npos);
    RunResult version = RunGameBinary("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("harrowmark ", 0), 0u) << version.out;
}

struct BadArguments {
    const char* args;
    const char* message;
};

class ShellBadArguments : public ::testing::TestWithParam<BadArguments> {};

TEST_P(ShellBadArguments, PrintTheUsageAndExitWithTwo) {
    RunResult r = RunGameBinary(GetParam().args);
    EXPECT_EQ(r.exitCode, 2) << r.out;
    EXPECT_NE(r.out.find(GetParam().message), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("usage: harrowmark"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShellBadArguments,
                         ::testing::Values(BadArguments{"--frobnicate", "unknown option --frobnicate"},
                                           BadArguments{"--frames", "--frames needs a count"},
                                           BadArguments{"--frames -3", "--frames needs a count"},
                                           BadArguments{"--size 540by960", "--size needs WIDTHxHEIGHT"},
                                           BadArguments{"--dt 0", "--dt needs seconds"},
                                           BadArguments{"--scene 1 --scene-file x.json", "exclude each other"}));

TEST(CommandLineTest, ReadsEveryValueOption) {
    ParseResult r = ParseCommandLine({"--headless", "--dev", "--scene", "3", "--seconds", "2.5", "--dt", "0.02", "--size", "720x1280",
                                      "--input", "in.json", "--profile", "p.sqlite", "--dump", "d.json", "--log", "l.txt"});
    ASSERT_TRUE(r.options) << r.error;
    const CommandLine& o = *r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.dev);
    EXPECT_EQ(o.sceneIndex, 3);
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_EQ(o.inputPath, "in.json");
    EXPECT_EQ(o.profilePath, "p.sqlite");
    EXPECT_EQ(o.dumpPath, "d.json");
    EXPECT_EQ(o.logPath, "l.txt");
}

}  // namespace
}  // namespace hm
