// The game binary's command line and its headless runs.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/app/command_line.hpp"
#include "support/game_binary.hpp"

namespace hm {
namespace {

using test::GameRun;
using test::RunGameBinary;

// A file that cannot be opened reads as empty text, so a test that compares contents must also
// check that something was there.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The err text comes from a file the run's stderr was sent to, and out from what RunGameBinary
// returned.
struct SplitRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A run whose stdout and stderr are kept apart, on a fresh profile of its own.
SplitRun RunSplit(const std::string& args) {
    // The process id keeps test programs running side by side off each other's files. Calls within
    // one program share the name, so the files are removed around each run.
    const std::string base = testing::TempDir() + "/shell_split_" + std::to_string(getpid());
    // A profile left by an interrupted run would bring its saved state into this one.
    std::remove((base + ".sqlite").c_str());
    GameRun r = RunGameBinary(args + " --profile " + base + ".sqlite", base + ".err");
    // Both texts must be in hand before the files are removed below.
    SplitRun split{r.exitCode, r.out, ReadFile(base + ".err")};
    std::remove((base + ".sqlite").c_str());
    std::remove((base + ".err").c_str());
    return split;
}

// The summary is recognised by its first key at the very start of stdout, and the single newline
// proves that nothing follows it.
TEST(Shell, ALevelStartWithDefaultFlagsPrintsNothingButTheSummary) {
    SplitRun run = RunSplit("--headless --scene-file scenes/sandbox.json --frames 30");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "") << "the debug lines stay off the console";
    // Searching backwards from position 0 can match only at the start, so this is a "starts with"
    // test.
    EXPECT_EQ(run.out.rfind(R"({"enemies_left":)", 0), 0u) << run.out;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
}

// The same debug line is looked for in three places: in the log file of a quiet run, on stderr of
// a verbose run, and on stdout, where it must be absent so that a program reading the summary is
// not disturbed.
TEST(Shell, VerboseShowsTheDebugLinesAndTheLogFileKeepsThemAnyway) {
    const std::string log = testing::TempDir() + "/shell_verbose_" + std::to_string(getpid()) + ".log";
    // An old log could already hold the line and let the test pass without the run writing it.
    std::remove(log.c_str());
    SplitRun quiet = RunSplit("--headless --scene-file scenes/sandbox.json --frames 5 --log " + log);
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
    EXPECT_EQ(quiet.err, "");
    EXPECT_NE(ReadFile(log).find("Selected character: "), std::string::npos) << ReadFile(log);
    std::remove(log.c_str());

    SplitRun verbose = RunSplit("--headless --scene-file scenes/sandbox.json --frames 5 --verbose");
    ASSERT_EQ(verbose.exitCode, 0) << verbose.err;
    EXPECT_NE(verbose.err.find("Selected character: "), std::string::npos) << verbose.err;
    EXPECT_EQ(verbose.out.find("Selected character"), std::string::npos) << "stdout keeps only the summary";
}

// Ctrl+Q ends the run cleanly after its frame from the main menu and from a level alike:
// the run exits 0 with its summary.
TEST(Shell, CtrlQQuitsCleanlyFromAnyScene) {
    const std::string script = testing::TempDir() + "/shell_quit_" + std::to_string(getpid()) + ".json";
    // The temporary stream is closed at the end of the statement, so the script is complete on
    // disk before the game opens it.
    std::ofstream(script) << R"([{"frame": 5, "type": "key", "key": "ctrl+q"}])";
    for (const char* scene : {"--scene 0", "--scene-file scenes/sandbox.json"}) {
        SplitRun run = RunSplit(std::string("--headless --frames 600 ") + scene + " --input " + script);
        EXPECT_EQ(run.exitCode, 0) << scene << ": " << run.err;
        // Frame 5 itself is still run and counted, out of the 600 allowed. The comma in the
        // pattern keeps 50 or 500 from matching.
        EXPECT_NE(run.out.find(R"("frames":5,)"), std::string::npos) << scene << ": " << run.out;
    }
    std::remove(script.c_str());
}

// Escape from a keyboard or a script is the back key the level answers: it pauses, and a
// second press resumes.
TEST(Shell, TheBackKeyReachesTheLevelWhichPausesAndResumes) {
    const std::string script = testing::TempDir() + "/shell_back_" + std::to_string(getpid()) + ".json";
    struct Case {
        const char* events;
        const char* paused;
    };
    // One press leaves the level paused at the end and two leave it running. The cases also use
    // both names of the key, "escape" and "back". With 40 frames in all, 20 remain after the
    // second press for the level to answer it.
    for (const Case& c : {Case{R"([{"frame": 10, "type": "key", "key": "escape"}])", R"("paused":true)"},
                          Case{R"([{"frame": 10, "type": "key", "key": "back"}, {"frame": 20, "type": "key", "key": "back"}])",
                               R"("paused":false)"}}) {
        // Opening the stream truncates the file, so the second case does not inherit the first
        // one's events.
        std::ofstream(script) << c.events;
        SplitRun run = RunSplit("--headless --scene-file scenes/sandbox.json --frames 40 --input " + script);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find(c.paused), std::string::npos) << c.events << ": " << run.out;
    }
    std::remove(script.c_str());
}

// The variables and the ~ are expected as written, not expanded, so the help text is the same for
// every user.
TEST(Shell, HelpListsTheKeysAndWhereTheProfileLives) {
    GameRun help = RunGameBinary("--help");
    ASSERT_EQ(help.exitCode, 0);
    for (const char* line : {"--verbose", "Escape", "F11", "Ctrl+Q", "--profile PATH", "$HARROWMARK_PROFILE",
                             "$XDG_DATA_HOME/harrowmark/profile.sqlite", "~/.local/share/harrowmark/profile.sqlite"})
        EXPECT_NE(help.out.find(line), std::string::npos) << line << " in\n" << help.out;
}

// The tiny example scene: a turntable, no profile, no menu.
std::string ExampleRun(const std::string& args) {
    // The scene is named by its full path in the test sources, outside the game's assets. The
    // caller's options are put last on the line.
    return std::string("--scene-file ") + HARROWMARK_TEST_DIR + "/fixtures/scenes/example.json --profile " +
           ::testing::TempDir() + "/shell_profile.sqlite " + args;
}

// 30 frames of 0.02 s make 0.6 s. The pattern ends after the 6, so further digits from rounding
// would still match.
TEST(Shell, AHeadlessRunPrintsItsSummaryLine) {
    GameRun r = RunGameBinary(ExampleRun("--headless --frames 30 --dt 0.02"));
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find(R"("frames":30)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(R"("scene":"Example")"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(R"("seconds":0.6)"), std::string::npos) << r.out;
}

// A headless run must depend on its arguments alone: anything taken from the clock or an unseeded
// random source and written to the dump would make the two texts differ.
TEST(Shell, TwoRunsWithTheSameArgumentsGiveIdenticalDumps) {
    std::string a = ::testing::TempDir() + "/dump_a.json", b = ::testing::TempDir() + "/dump_b.json";
    ASSERT_EQ(RunGameBinary(ExampleRun("--headless --seconds 1 --dump " + a)).exitCode, 0);
    ASSERT_EQ(RunGameBinary(ExampleRun("--headless --seconds 1 --dump " + b)).exitCode, 0);
    std::string first = ReadFile(a);
    // Two missing or empty dumps would be equal as well, so the first is checked for a node of the
    // scene.
    EXPECT_NE(first.find("\"Turntable/Arm\""), std::string::npos);
    EXPECT_EQ(first, ReadFile(b));
}

// The count must be exactly one: a message printed both where the scene is loaded and where the
// run gives up would fail here. The profile :memory: is SQLite's name for a database without a
// file, so nothing is left on disk.
TEST(Shell, ABadSceneFileFailsWithItsErrorLinePrintedOnce) {
    GameRun r = RunGameBinary("--headless --frames 1 --scene-file scenes/none.json --profile :memory:");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(test::Count(r, "scenes/none.json: cannot read the file"), 1) << r.out;
}

TEST(Shell, AHeadlessRunAskedForAScreenshotSaysItCannot) {
    const std::string shot = ::testing::TempDir() + "/headless_shot.png";
    // A picture left by an earlier run would fail the last check.
    std::filesystem::remove(shot);
    GameRun r = RunGameBinary("--headless --frames 1 --profile :memory: --screenshot " + shot);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(test::Count(r, "--screenshot needs a window"), 1) << r.out;
    EXPECT_FALSE(std::filesystem::exists(shot));
}

// The files a run writes are checked before it starts: a fifo nobody reads (which would hang
// the game), a device, a folder or a path in a missing folder ends the run at once with one
// line naming the option and the path.
TEST(Shell, AnOutputThatIsNotARegularFileIsRefusedAtOnceWithOneLine) {
    const std::string fifo = ::testing::TempDir() + "/shell_fifo_" + std::to_string(getpid());
    // mkfifo fails when the name already exists, so a leftover is cleared first.
    std::remove(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // Three options with four targets each make twelve runs. /dev/full is the subtle one: it opens
    // for writing without complaint and fails only when written to, so trying to open the path
    // would not be enough to refuse it.
    for (const char* option : {"--dump", "--log", "--screenshot"}) {
        for (const std::string& target : {fifo, std::string("/dev/full"), ::testing::TempDir(),
                                          std::string("/no-such-folder/out.json")}) {
            const std::string args = std::string(option) + " " + target;
            GameRun r = RunGameBinary(ExampleRun("--headless --frames 2 " + args));
            EXPECT_EQ(r.exitCode, 1) << args << ": " << r.out;
            // The line must begin with the program's name, the option and the path exactly as
            // given.
            EXPECT_EQ(r.out.rfind("harrowmark: " + args + " ", 0), 0u) << r.out;
            EXPECT_EQ(test::Count(r, "\n"), 1) << args << ": one line and no summary: " << r.out;
        }
    }
    std::remove(fifo.c_str());
}

// The event lacks a place to tap as well, but the frame number is what gets reported. The script
// reader's own message is passed on behind the program's name, and its single line is why that
// message may hold no line break.
TEST(Shell, ABadInputScriptIsOneLineLikeEveryOtherError) {
    const std::string script = ::testing::TempDir() + "/shell_bad_script_" + std::to_string(getpid()) + ".json";
    std::ofstream(script) << R"([{"frame": 0, "type": "tap"}])";
    GameRun r = RunGameBinary(ExampleRun("--headless --frames 2 --input " + script));
    std::remove(script.c_str());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out.rfind("harrowmark: " + script + ": event 0 field \"frame\"", 0), 0u) << r.out;
    EXPECT_EQ(test::Count(r, "\n"), 1) << r.out;
}

TEST(Shell, ABadAssetFolderIsNamed) {
    // The first folder does not exist; the second lies among the test sources and is no asset
    // folder, so a path that merely exists is not enough.
    for (const std::string& folder : {std::string("/no-such-folder"), std::string(HARROWMARK_TEST_DIR) + "/support"}) {
        GameRun r = RunGameBinary("--headless --frames 1 --profile :memory: --assets " + folder);
        EXPECT_EQ(r.exitCode, 1) << folder;
        EXPECT_EQ(test::Count(r, "--assets " + folder + ":"), 1) << r.out;
        EXPECT_EQ(test::Count(r, "\n"), 1) << r.out;
    }
}

// Only the start of the version line is fixed, so a new version number needs no change here.
TEST(Shell, HelpAndVersionAnswerAndExitCleanly) {
    GameRun help = RunGameBinary("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("usage: harrowmark"), std::string::npos);
    GameRun version = RunGameBinary("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("harrowmark ", 0), 0u) << version.out;
}

// One refused command line and a part of the error it must give. The arguments are written as in a
// shell, so '' stands for an empty value.
struct BadArguments {
    const char* args;
    const char* message;
};

class ShellBadArguments : public ::testing::TestWithParam<BadArguments> {};

// Exit code 2 marks a command line that could not be understood, apart from the 1 of a run that
// was understood but could not be carried out, such as one with a missing scene file.
TEST_P(ShellBadArguments, PrintTheUsageAndExitWithTwo) {
    GameRun r = RunGameBinary(GetParam().args);
    EXPECT_EQ(r.exitCode, 2) << r.out;
    EXPECT_NE(r.out.find(GetParam().message), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("usage: harrowmark"), std::string::npos);
}

// The limit is 100,000,000 frames, however they are asked for: --frames 100000001 is one too many,
// and 2e6 s at 0.01 s a frame would be 200,000,000. The twenty nines do not fit in 64 bits and
// must be refused, not wrapped. A frame time of nan fails every comparison, so a plain "not above
// zero" check written the wrong way round would let it through.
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
    ParseResult r = ParseCommandLine({"--headless", "--dev", "--scene", "3", "--seconds", "2.5", "--dt", "0.02", "--size", "720x1280",
                                      "--input", "in.json", "--profile", "p.sqlite", "--dump", "d.json", "--log", "l.txt"});
    // The options are empty after an error, so the test has to stop here before it dereferences
    // them.
    ASSERT_TRUE(r.options) << r.error;
    const CommandLine& o = *r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.dev);
    EXPECT_EQ(o.sceneIndex, 3);
    // 2.5 is exact in binary, so comparing for equality is sound.
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_EQ(o.inputPath, "in.json");
    EXPECT_EQ(o.profilePath, "p.sqlite");
    EXPECT_EQ(o.dumpPath, "d.json");
    EXPECT_EQ(o.logPath, "l.txt");
}

// Seconds are divided by the frame time: 2 / 0.02 = 100. Neither 0.02 nor 0.01 is exact in binary,
// yet the counts must come out whole. 1e6 / 0.01 is exactly the largest count allowed. Without
// either option there is no count at all, which is different from zero frames.
TEST(CommandLineTest, FrameCountComesFromFramesOrFromSecondsAtTheFrameTime) {
    EXPECT_EQ(ParseCommandLine({"--frames", "7"}).options->FrameCount(), 7);
    EXPECT_EQ(ParseCommandLine({"--seconds", "2", "--dt", "0.02"}).options->FrameCount(), 100);
    EXPECT_EQ(ParseCommandLine({"--seconds", "1e6", "--dt", "0.01"}).options->FrameCount(), 100'000'000);
    EXPECT_EQ(ParseCommandLine({}).options->FrameCount(), std::nullopt);
}

}  // namespace
}  // namespace hm
