// The game binary's command line and its headless runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/app/command_line.hpp"
#include "support/process_runner.hpp"

namespace hm {
namespace {

using testing::ProcessRun;
using testing::RunGameBinary;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Shell, AHeadlessRunPrintsItsSummaryLine) {
    ProcessRun r = RunGameBinary("--headless --frames 30 --dt 0.02");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find(R"("frames":30)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(R"("scene":"Example")"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(R"("seconds":0.6)"), std::string::npos) << r.out;
}

TEST(Shell, TwoRunsWithTheSameArgumentsGiveIdenticalDumps) {
    std::string a = ::testing::TempDir() + "/dump_a.json", b = ::testing::TempDir() + "/dump_b.json";
    ASSERT_EQ(RunGameBinary("--headless --seconds 1 --dump " + a).exitCode, 0);
    ASSERT_EQ(RunGameBinary("--headless --seconds 1 --dump " + b).exitCode, 0);
    std::string first = ReadFile(a);
    EXPECT_NE(first.find("\"Turntable/Arm\""), std::string::npos);
    EXPECT_EQ(first, ReadFile(b));
}

TEST(Shell, ABadSceneFileFailsWithItsErrorLinePrintedOnce) {
    ProcessRun r = RunGameBinary("--headless --frames 1 --scene-file scenes/none.json --profile :memory:");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.Count("scenes/none.json: cannot read the file"), 1) << r.out;
}

TEST(Shell, AHeadlessRunAskedForAScreenshotSaysItCannot) {
    const std::string shot = ::testing::TempDir() + "/headless_shot.png";
    std::filesystem::remove(shot);
    ProcessRun r = RunGameBinary("--headless --frames 1 --profile :memory: --screenshot " + shot);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.Count("--screenshot needs a window"), 1) << r.out;
    EXPECT_FALSE(std::filesystem::exists(shot));
}

TEST(Shell, ADumpThatCannotBeWrittenFailsTheRunWithOneLine) {
    ProcessRun r = RunGameBinary("--headless --frames 2 --profile :memory: --dump /no-such-folder/dump.json");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.Count("cannot write the dump /no-such-folder/dump.json"), 1) << r.out;
    EXPECT_EQ(r.Count("\n"), 2) << "the summary line and the error line only: " << r.out;
}

TEST(Shell, ABadAssetFolderIsNamed) {
    for (const std::string& folder : {std::string("/no-such-folder"), std::string(HARROWMARK_TEST_DIR) + "/support"}) {
        ProcessRun r = RunGameBinary("--headless --frames 1 --profile :memory: --assets " + folder);
        EXPECT_EQ(r.exitCode, 1) << folder;
        EXPECT_EQ(r.Count("--assets " + folder + ":"), 1) << r.out;
        EXPECT_EQ(r.Count("\n"), 1) << r.out;
    }
}

TEST(Shell, HelpAndVersionAnswerAndExitCleanly) {
    ProcessRun help = RunGameBinary("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("usage: harrowmark"), std::string::npos);
    ProcessRun version = RunGameBinary("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("harrowmark ", 0), 0u) << version.out;
}

struct BadArguments {
    const char* args;
    const char* message;
};

class ShellBadArguments : public ::testing::TestWithParam<BadArguments> {};

TEST_P(ShellBadArguments, PrintTheUsageAndExitWithTwo) {
    ProcessRun r = RunGameBinary(GetParam().args);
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
                                           BadArguments{"--dt 1e-300", "--dt needs seconds"},
                                           BadArguments{"--dt nan", "--dt needs seconds"},
                                           BadArguments{"--frames 99999999999999999999", "--frames needs a count"},
                                           BadArguments{"--frames 100000001", "--frames needs a count"},
                                           BadArguments{"--seconds 1e300", "--seconds gives more than"},
                                           BadArguments{"--seconds 2e6 --dt 0.01", "--seconds gives more than"},
                                           BadArguments{"--seconds -1", "--seconds needs"},
                                           BadArguments{"--size 99999x960", "--size needs WIDTHxHEIGHT"},
                                           BadArguments{"--size 0x960", "--size needs WIDTHxHEIGHT"},
                                           BadArguments{"--profile ''", "--profile needs a path"},
                                           BadArguments{"--dump ''", "--dump needs a path"},
                                           BadArguments{"--scene 1 --scene-file x.json", "exclude each other"}));

TEST(CommandLineTest, ReadsEveryValueOption) {
    ParseResult r = ParseCommandLine({"--headless", "--scene", "3", "--seconds", "2.5", "--dt", "0.02", "--size", "720x1280",
                                      "--input", "in.json", "--profile", "p.sqlite", "--dump", "d.json", "--log", "l.txt"});
    ASSERT_TRUE(r.options) << r.error;
    const CommandLine& o = *r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.sceneIndex, 3);
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_EQ(o.inputPath, "in.json");
    EXPECT_EQ(o.profilePath, "p.sqlite");
    EXPECT_EQ(o.dumpPath, "d.json");
    EXPECT_EQ(o.logPath, "l.txt");
}

TEST(CommandLineTest, FrameCountComesFromFramesOrFromSecondsAtTheFrameTime) {
    EXPECT_EQ(ParseCommandLine({"--frames", "7"}).options->FrameCount(), 7);
    EXPECT_EQ(ParseCommandLine({"--seconds", "2", "--dt", "0.02"}).options->FrameCount(), 100);
    EXPECT_EQ(ParseCommandLine({"--seconds", "1e6", "--dt", "0.01"}).options->FrameCount(), 100'000'000);
    EXPECT_EQ(ParseCommandLine({}).options->FrameCount(), std::nullopt);
}

}  // namespace
}  // namespace hm
