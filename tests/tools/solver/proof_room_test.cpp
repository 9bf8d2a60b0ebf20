// Every stored proof leaves a person's hand room: each of its shots still wins alone when its
// release lands 1 px off along either screen axis, or when it comes 3 frames early or late,
// the rest of the proof as stored (the neighbouring variations, not a grid). The game plays
// each variation in this process; a proof that only wins at its stored pixel fails by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "solver/shot_window.hpp"
#include "support/proven_levels.hpp"

namespace hm::solver {
namespace {

using test::ProvenLevel;

class ProofRoom : public ::testing::TestWithParam<ProvenLevel> {};

TEST_P(ProofRoom, EveryShotStillWinsOnePixelOrThreeFramesOff) {
    const ProvenLevel& proof = GetParam();
    const Json script = test::ReadJsonFile(proof.Script().string());
    const Json report = test::ReadJsonFile(proof.Report().string());
    ASSERT_TRUE(script.is_array() && report.is_object() && report.value("frames", Json()).is_number_integer())
        << proof.level << ": no stored proof with its report";
    PrepareProcess(test::kProofAssets.string());
    const long frames = report["frames"].get<long>() + kNeighbourFrames;
    for (const Neighbour& n : Neighbours(script)) {
        const RunResult run = RunLevel(ReplayRequest(proof.level, report.value("seed", 1ULL), n.script, frames));
        const bool wins = run.outcome == "won" && !run.bystanderHit && (proof.linearOnly || run.stars == 3);
        EXPECT_TRUE(wins) << proof.level << ": shot " << n.shot << " " << n.name << " gives " << run.outcome << " with "
                          << run.stars << " stars" << (run.bystanderHit ? ", a bystander hit" : "")
                          << "; move the shot to the middle of its room with harrowmark-solve --recentre";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ProofRoom, ::testing::ValuesIn(test::ProvenLevels()),
                         [](const ::testing::TestParamInfo<ProvenLevel>& proof) { return test::ProofTestName(proof.param); });

}  // namespace
}  // namespace hm::solver
