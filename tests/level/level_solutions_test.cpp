// Every level of the port and the forest is proven winnable: its stored solution (an input
// script found by harrowmark-solve, with its report) is replayed by the game binary headless,
// with a fresh profile, and must win with three stars; a straight-shots-only solution stored
// beside it must win too. The level templates carry solutions of their own, so a level copied
// from one starts from a proven level. A solution's points are in the reference screen, so
// each one wins alike on the screens of phones, tablets and a wide window (played at 3:4).
// One test per level and screen, so that ctest runs them side by side and a failure names the
// level and the screen.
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

namespace hm {
namespace {

namespace fs = std::filesystem;

const fs::path kAssets = fs::path(HARROWMARK_TEST_DIR) / ".." / "assets";
const fs::path kSolutions = fs::path(HARROWMARK_TEST_DIR) / "levels" / "solutions";

struct ProvenLevel {
    std::string level;     // as the game names it: "scenes/levels/port_01.json"
    fs::path solutionDir;  // where <stem>.json and <stem>.report.json are kept
    bool linearOnly = false;
    std::string size = "540x960";  // the screen it is replayed on
};

// The screens besides the reference one that every solution is replayed on.
constexpr const char* kOtherScreens[] = {"1080x1920", "1170x2532", "1080x2400", "1536x2048", "1920x1080"};

void PrintTo(const ProvenLevel& proof, std::ostream* out) {
    *out << proof.level << (proof.linearOnly ? " (straight shots only)" : "") << " at " << proof.size;
}

std::string Stem(const std::string& level) { return fs::path(level).stem().string(); }

// The levels of the build list that belong to an environment, then the level templates; each
// once, and again as a straight-shots-only proof where one is stored.
std::vector<ProvenLevel> ProvenLevels() {
    std::vector<ProvenLevel> levels;
    const Json index = test::ReadJsonFile((kAssets / "scenes" / "index.json").string());
    if (index.is_object()) {
        for (auto it = index.begin(); it != index.end(); ++it) {
            if (!it->is_object() || !it->contains("file") || !(*it)["file"].is_string()) continue;
            const Json& environment = it->value("environment", Json(""));
            if (environment != "port" && environment != "forest") continue;
            levels.push_back({"scenes/" + (*it)["file"].get<std::string>(), kSolutions});
        }
    }
    for (const char* kit : {"port", "forest"})
        levels.push_back({std::string("scenes/templates/") + kit + "_level.json", kSolutions / "templates"});
    const std::size_t proofs = levels.size();
    for (std::size_t i = 0; i < proofs; ++i) {
        if (!fs::exists(levels[i].solutionDir / (Stem(levels[i].level) + ".linear.json"))) continue;
        ProvenLevel linear = levels[i];
        linear.linearOnly = true;
        levels.push_back(linear);
    }
    for (std::size_t i = 0; i < proofs; ++i)
        for (const char* size : kOtherScreens) {
            ProvenLevel elsewhere = levels[i];
            elsewhere.size = size;
            levels.push_back(elsewhere);
        }
    return levels;
}

class LevelSolutions : public ::testing::TestWithParam<ProvenLevel> {};

TEST_P(LevelSolutions, ItsStoredSolutionWinsWhenReplayed) {
    const ProvenLevel& proof = GetParam();
    const std::string stem = Stem(proof.level) + (proof.linearOnly ? ".linear" : "");
    const fs::path script = proof.solutionDir / (stem + ".json");
    const fs::path reportFile = proof.solutionDir / (stem + ".report.json");
    ASSERT_TRUE(fs::exists(script) && fs::exists(reportFile))
        << proof.level << ": no stored solution; run build/release/harrowmark-solve --write "
        << proof.solutionDir.lexically_normal().string() << " " << proof.level;
    const Json report = test::ReadJsonFile(reportFile.string());
    ASSERT_TRUE(report.is_object() && report.value("frames", Json()).is_number_integer() &&
                report.value("seed", Json()).is_number_unsigned())
        << proof.level << ": " << reportFile.string() << " has no seed or frames";
    EXPECT_EQ(report.value("level", ""), proof.level) << reportFile.string() << " is the report of another level";

    // A fresh profile for each replay, named by the process: checkouts run the suite at once.
    const std::string profile =
        testing::TempDir() + "/solution_" + stem + "_" + proof.size + "_" + std::to_string(::getpid()) + ".sqlite";
    std::remove(profile.c_str());
    const test::GameRun run = test::RunGameBinary(
        "--headless --size " + proof.size + " --seed " + std::to_string(report["seed"].get<unsigned long long>()) +
        " --frames " + std::to_string(report["frames"].get<long>()) + " --profile " + profile + " --scene-file " +
        proof.level + " --input " + script.string());
    std::remove(profile.c_str());
    ASSERT_EQ(run.exitCode, 0) << proof.level << ": " << run.out;
    ASSERT_TRUE(run.summary.is_object()) << proof.level << ": " << run.out;
    EXPECT_EQ(run.summary.value("outcome", ""), "won")
        << proof.level << " is no longer won at " << proof.size << " by " << script.string() << ": " << run.summary.dump();
    if (!proof.linearOnly) {
        EXPECT_EQ(run.summary.value("stars", 0), 3) << proof.level << " is no longer won with three stars at " << proof.size
                                                    << " by " << script.string() << ": " << run.summary.dump();
    }
    EXPECT_EQ(run.summary.value("score", -1), report.value("score", -2))
        << proof.level << ": the replay's score is not the one the solver reported";
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelSolutions, ::testing::ValuesIn(ProvenLevels()),
                         [](const ::testing::TestParamInfo<ProvenLevel>& proof) {
                             std::string name = fs::path(proof.param.level).parent_path().filename().string() + "_" +
                                                Stem(proof.param.level) + (proof.param.linearOnly ? "_linear" : "") +
                                                (proof.param.size == "540x960" ? "" : "_" + proof.param.size);
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
}  // namespace hm
