// Each stored proof's report says what a player would see and spend replaying it: the shape
// the HUD's selector showed at each release, in order, and the special stock the profile lost.
// The proof is replayed by the game in this process (the solver's own run of a level), reading
// the HUD and the profile; a report written by an older solver, or by hand, fails here by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "solver/level_run.hpp"
#include "support/proven_levels.hpp"

namespace hm::solver {
namespace {

using test::ProvenLevel;

class SolutionReports : public ::testing::TestWithParam<ProvenLevel> {};

TEST_P(SolutionReports, ShapesAndStockAreWhatTheHudShowsAndSpends) {
    const ProvenLevel& proof = GetParam();
    const test::StoredProof stored = test::ReadStoredProof(proof);
    ASSERT_TRUE(stored.complete()) << proof.level << ": no stored proof with its report";
    const Json& script = stored.script;
    const Json& report = stored.report;

    PrepareProcess(test::kProofAssets.string());
    RunRequest replay;
    replay.level = proof.level;
    replay.seed = report.value("seed", 1ULL);
    replay.script = script;
    replay.maxFrames = report["frames"].get<long>();
    replay.lookahead = replay.maxFrames;  // the whole proof, not one shot's verdict
    const RunResult run = RunLevel(replay);
    ASSERT_EQ(run.error, "") << proof.level;
    ASSERT_EQ(run.outcome, "won") << proof.level;

    EXPECT_EQ(report.value("trajectories", std::vector<std::string>{}), run.hudShapes)
        << proof.Report().string() << ": the shapes are not the ones the HUD showed at each release";
    EXPECT_EQ(run.firedShapes, run.hudShapes) << proof.level << ": a bullet flew another shape than the HUD showed";
    EXPECT_EQ(report.value("shots", -1), static_cast<int>(run.hudShapes.size())) << proof.Report().string();
    const Json& used = report.value("stock_used", Json::object());
    for (const std::string& key : StockKeys())
        EXPECT_EQ(used.value(key, -1), run.stockAtStart.value(key, 0) - run.stock.value(key, 0))
            << proof.Report().string() << ": " << key << " spent";
}

INSTANTIATE_TEST_SUITE_P(Levels, SolutionReports, ::testing::ValuesIn(test::ProvenLevels()),
                         [](const ::testing::TestParamInfo<ProvenLevel>& proof) { return test::ProofTestName(proof.param); });

}  // namespace
}  // namespace hm::solver
