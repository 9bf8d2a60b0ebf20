// Every level of the port and the forest is proven winnable: its stored solution (an input
// script found by harrowmark-solve, with its report) is replayed by the game binary headless,
// with a fresh profile, and must win with three stars; a straight-shots-only solution stored
// beside it must win too. The level templates carry solutions of their own, so a level copied
// from one starts from a proven level. One test per level, so that ctest runs them side by
// side and a failure names the level.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/assets/json_fields.hpp"
#include "support/game_binary.hpp"
#include "support/proven_levels.hpp"

namespace hm {
namespace {

namespace fs = std::filesystem;
using test::ProvenLevel;

class LevelSolutions : public ::testing::TestWithParam<ProvenLevel> {};

TEST_P(LevelSolutions, ItsStoredSolutionWinsWhenReplayed) {
    const ProvenLevel& proof = GetParam();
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

    // A fresh profile for each replay, named by the process: checkouts run the suite at once.
    const std::string profile = testing::TempDir() + "/solution_" + stem + "_" + std::to_string(::getpid()) + ".sqlite";
    std::remove(profile.c_str());
    const test::GameRun run = test::RunGameBinary(
        "--headless --seed " + std::to_string(report["seed"].get<unsigned long long>()) + " --frames " +
        std::to_string(report["frames"].get<long>()) + " --profile " + profile + " --scene-file " + proof.level +
        " --input " + script.string());
    std::remove(profile.c_str());
    ASSERT_EQ(run.exitCode, 0) << proof.level << ": " << run.out;
    ASSERT_TRUE(run.summary.is_object()) << proof.level << ": " << run.out;
    EXPECT_EQ(run.summary.value("outcome", ""), "won") << proof.level << " is no longer won by " << script.string()
                                                       << ": " << run.summary.dump();
    if (!proof.linearOnly) {
        EXPECT_EQ(run.summary.value("stars", 0), 3)
            << proof.level << " is no longer won with three stars by " << script.string() << ": " << run.summary.dump();
    }
    EXPECT_EQ(run.summary.value("score", -1), report.value("score", -2))
        << proof.level << ": the replay's score is not the one the solver reported";
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelSolutions, ::testing::ValuesIn(test::ProvenLevels()),
                         [](const ::testing::TestParamInfo<ProvenLevel>& proof) { return test::ProofTestName(proof.param); });

}  // namespace
}  // namespace hm
