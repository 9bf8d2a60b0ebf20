// Every stored proof leaves a person's hand room: each of its shots still wins alone when its
// release lands 1 px off along either screen axis, or when it comes 3 frames early or late,
// the rest of the proof as stored (the neighbouring variations, not a grid). The game plays
// each variation in this process; a proof that only wins at its stored pixel fails by name,
// unless it is listed below as waiting for its level's redesign.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "solver/shot_window.hpp"
#include "support/proven_levels.hpp"

namespace hm::solver {
namespace {

using test::ProvenLevel;

class ProofRoom : public ::testing::TestWithParam<ProvenLevel> {};

// Proofs whose shots the solver could not yet give that room, with the variations that lose:
// their levels want a redesign (docs/levels.md lists each shot's room). None at present. A
// listed proof is checked to be exactly this fragile, so one that gains room, or loses more,
// fails here until the list says so.
const std::map<std::string, std::vector<std::string>> kNeedsRoom = {};

TEST_P(ProofRoom, EveryShotStillWinsOnePixelOrThreeFramesOff) {
    const ProvenLevel& proof = GetParam();
    const test::StoredProof stored = test::ReadStoredProof(proof);
    ASSERT_TRUE(stored.complete()) << proof.level << ": no stored proof with its report";
    const Json& script = stored.script;
    const Json& report = stored.report;
    PrepareProcess(test::kProofAssets.string());
    const long frames = report["frames"].get<long>() + kNeighbourFrames;
    const auto known = kNeedsRoom.find(proof.Stem());
    const std::vector<std::string> allowed = known == kNeedsRoom.end() ? std::vector<std::string>{} : known->second;
    std::vector<std::string> losing;
    for (const Neighbour& n : Neighbours(script)) {
        const RunResult run = RunLevel(ReplayRequest(proof.level, report.value("seed", 1ULL), n.script, frames));
        const bool wins = run.outcome == "won" && !run.bystanderHit && (proof.linearOnly || run.stars == 3);
        if (!wins) losing.push_back("shot " + std::to_string(n.shot) + " " + n.name);
    }
    EXPECT_EQ(losing, allowed) << proof.level << ": these variations of a person's hand lose; move the shots to the "
                               << "middle of their room with harrowmark-solve --recentre, or give them room";
}

INSTANTIATE_TEST_SUITE_P(Levels, ProofRoom, ::testing::ValuesIn(test::ProvenLevels()),
                         [](const ::testing::TestParamInfo<ProvenLevel>& proof) { return test::ProofTestName(proof.param); });

}  // namespace
}  // namespace hm::solver
