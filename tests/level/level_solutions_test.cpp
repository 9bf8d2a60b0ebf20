// Every level of the port and the forest is proven winnable: its stored solution (an input
// script found by harrowmark-solve, with its report) is replayed by the game binary headless,
// with a fresh profile, and must win with three stars; a straight-shots-only solution stored
// beside it must win too. The level templates carry solutions of their own, so a level copied
// from one starts from a proven level. Each proof wins alike on displays of 30 to 144 Hz.
// One test per level (and rate), so that ctest runs them side by side and a failure names the
// level.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/assets/json_fields.hpp"
#include "support/game_binary.hpp"
#include "support/proven_levels.hpp"

namespace hm {
namespace {

namespace fs = std::filesystem;
using test::ProvenLevel;

// Replays a proof headless, on a display simulated at `displayHz` frames a second when given
// (the gestures at the same real times), and checks that it wins as the solver found it did.
void ExpectStoredSolutionWins(const ProvenLevel& proof, std::optional<int> displayHz) {
    const std::string stem = proof.Stem();
    const fs::path script = proof.Script();
    const fs::path reportFile = proof.Report();
    ASSERT_TRUE(fs::exists(script) && fs::exists(reportFile))
        << proof.level << ": no stored solution; run build/release/harrowmark-solve --write "
        << proof.solutionDir.lexically_normal().string() << " " << proof.level;
    const Json report = test::ReadJsonFile(reportFile.string());
    ASSERT_TRUE(report.is_object() && report.value("frames", Json()).is_number_integer() &&
                report.value("seed", Json()).is_number_unsigned())
        << proof.level << ": " << reportFile.string() << " has no seed or frames";
    EXPECT_EQ(report.value("level", ""), proof.level) << reportFile.string() << " is the report of another level";

    // A fresh profile for each replay, named by the process and the display: checkouts and
    // display rates run the suite at once.
    const std::string display = displayHz ? std::to_string(*displayHz) : "";
    const std::string profile =
        testing::TempDir() + "/solution_" + stem + "_" + display + "_" + std::to_string(::getpid()) + ".sqlite";
    std::remove(profile.c_str());
    const test::GameRun run = test::RunGameBinary(
        "--headless --seed " + std::to_string(report["seed"].get<unsigned long long>()) + " --frames " +
        std::to_string(report["frames"].get<long>()) + " --profile " + profile + " --scene-file " + proof.level +
        " --input " + script.string() + (displayHz ? " --display-hz " + display : ""));
    std::remove(profile.c_str());
    const std::string on = displayHz ? " on a " + display + " Hz display" : "";
    ASSERT_EQ(run.exitCode, 0) << proof.level << on << ": " << run.out;
    ASSERT_TRUE(run.summary.is_object()) << proof.level << on << ": " << run.out;
    EXPECT_EQ(run.summary.value("outcome", ""), "won") << proof.level << " is no longer won by " << script.string() << on
                                                       << ": " << run.summary.dump();
    if (!proof.linearOnly) {
        EXPECT_EQ(run.summary.value("stars", 0), 3) << proof.level << " is no longer won with three stars by "
                                                    << script.string() << on << ": " << run.summary.dump();
    } else if (report.contains("stars")) {
        EXPECT_EQ(run.summary.value("stars", 0), report.value("stars", -1)) << proof.level << on << ": other stars";
    }
    EXPECT_EQ(run.summary.value("score", -1), report.value("score", -2))
        << proof.level << on << ": the replay's score is not the one the solver reported";
}

class LevelSolutions : public ::testing::TestWithParam<ProvenLevel> {};

TEST_P(LevelSolutions, ItsStoredSolutionWinsWhenReplayed) { ExpectStoredSolutionWins(GetParam(), std::nullopt); }

INSTANTIATE_TEST_SUITE_P(Levels, LevelSolutions, ::testing::ValuesIn(test::ProvenLevels()),
                         [](const ::testing::TestParamInfo<ProvenLevel>& proof) { return test::ProofTestName(proof.param); });

// The same gestures at the same real times win alike on a phone that draws at another rate:
// the game steps at 60 a second whatever the display does. One test per level and rate, so
// that ctest spreads them over its jobs.
class LevelSolutionsOnADisplay : public ::testing::TestWithParam<std::tuple<ProvenLevel, int>> {};

TEST_P(LevelSolutionsOnADisplay, ItsStoredSolutionWinsAlike) {
    ExpectStoredSolutionWins(std::get<0>(GetParam()), std::get<1>(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(DisplayRates, LevelSolutionsOnADisplay,
                         ::testing::Combine(::testing::ValuesIn(test::ProvenLevels()),
                                            ::testing::Values(30, 60, 72, 90, 120, 144)),
                         [](const ::testing::TestParamInfo<std::tuple<ProvenLevel, int>>& p) {
                             return test::ProofTestName(std::get<0>(p.param)) + "_" +
                                    std::to_string(std::get<1>(p.param)) + "hz";
                         });

}  // namespace
}  // namespace hm
