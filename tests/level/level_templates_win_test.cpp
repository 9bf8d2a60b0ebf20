// The level templates are real levels: played headless by the game binary, one aimed shot at
// the patrolling guard while it pauses at its first waypoint clears the first position, and
// the run to the empty last position wins with three stars. A level copied from a template
// starts winnable.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <string>

#include "platform/assets/json_fields.hpp"
#include "support/game_binary.hpp"

namespace hm {
namespace {

class LevelTemplates : public ::testing::TestWithParam<const char*> {};

TEST_P(LevelTemplates, OneShotAtThePausingGuardWinsWithThreeStars) {
    const std::string profile =
        testing::TempDir() + "/template_" + GetParam() + "_" + std::to_string(::getpid()) + ".sqlite";
    std::remove(profile.c_str());
    const test::GameRun run = test::RunGameBinary("--headless --seed 7 --frames 600 --profile " + profile +
                                                  " --scene-file scenes/templates/" + GetParam() + "_level.json --input " +
                                                  HARROWMARK_TEST_DIR + "/level/fixtures/win_template.json");
    std::remove(profile.c_str());
    const std::string& out = run.out;
    ASSERT_EQ(run.exitCode, 0) << out;
    const Json& summary = run.summary;
    ASSERT_TRUE(summary.is_object()) << out;
    EXPECT_EQ(summary.value("outcome", ""), "won") << summary.dump();
    EXPECT_EQ(summary.value("shots", -1), 1);
    EXPECT_EQ(summary.value("enemies_left", -1), 0);
    EXPECT_EQ(summary.value("position_index", -1), 1);
    EXPECT_EQ(summary.value("score", -1), 210) << "a shot of 10, a kill of 100 and two bullets left of 50";
    EXPECT_EQ(summary.value("stars", -1), 3);
}

INSTANTIATE_TEST_SUITE_P(Kits, LevelTemplates, ::testing::Values("port", "forest"),
                         [](const ::testing::TestParamInfo<const char*>& kit) { return std::string(kit.param); });

}  // namespace
}  // namespace hm
