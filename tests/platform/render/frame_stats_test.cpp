// Frame statistics: means and 99th percentiles of the simulation and rendering times.
#include <gtest/gtest.h>

#include "platform/render/frame_stats.hpp"

namespace hm {
namespace {

// Feeds small hand-checked samples to the frame statistics and compares the summaries exactly.
// Each added frame takes a simulation time and a rendering time in seconds, and the results come
// out in milliseconds. The percentile is tested alone first, because the p99 figures of the later
// tests follow its rule: of 100 sorted values, the 99th is the answer.
TEST(FrameStats, PercentileIsTheNearestRank) {
    struct Case {
        std::vector<double> values;
        double percent;
        double expected;
    };
    const Case cases[] = {
        {{}, 99, 0},
        {{5}, 99, 5},
        {{3, 1, 2}, 50, 2},
        {{1, 2, 3, 4}, 100, 4},
        {{1, 2, 3, 4}, 0, 1},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(FrameStats::Percentile(c.values, c.percent), c.expected) << c.percent;
    std::vector<double> hundred;
    for (int i = 1; i <= 100; ++i) hundred.push_back(i);
    EXPECT_DOUBLE_EQ(FrameStats::Percentile(hundred, 99), 99) << "one frame in a hundred may be slower";
}

TEST(FrameStats, SplitsSimulationFromRenderingInMilliseconds) {
    FrameStats stats;
    stats.Add(0.080, 0.200);  // the scene's first frame: everything wakes, shaders compile
    for (int i = 0; i < 99; ++i) stats.Add(0.002, 0.010);
    stats.Add(0.050, 0.030);  // one slow frame
    stats.AddSteps(50);       // a display drawing each step twice
    EXPECT_EQ(stats.frames(), 101);
    EXPECT_EQ(stats.steps(), 50);
    EXPECT_NEAR(stats.FirstFrameMs(), 280, 1e-9);
    EXPECT_NEAR(stats.Simulation().meanMs, 2.48, 1e-9) << "the first frame stays out of the summaries";
    EXPECT_NEAR(stats.Simulation().p99Ms, 2, 1e-9);
    EXPECT_NEAR(stats.Rendering().meanMs, 10.2, 1e-9);
    EXPECT_NEAR(stats.Total().meanMs, 12.68, 1e-9);
    EXPECT_EQ(stats.Line(),
              R"({"stats":{"first_frame_ms":280.0,"frame_ms":{"mean":12.68,"p99":12.0},"frames":101,)"
              R"("render_ms":{"mean":10.2,"p99":10.0},"simulation_ms":{"mean":2.48,"p99":2.0},"steps":50}})");
}

TEST(FrameStats, AnEmptyRunReportsZeros) {
    FrameStats stats;
    EXPECT_EQ(stats.frames(), 0);
    EXPECT_EQ(stats.Total().p99Ms, 0);
    stats.Add(-1, -1);  // a clock that stepped back counts as nothing
    // The first call fills only the first-frame figure, so a second is needed to reach the
    // summaries.
    stats.Add(-1, -1);
    EXPECT_EQ(stats.FirstFrameMs(), 0);
    EXPECT_EQ(stats.Simulation().meanMs, 0);
}

}  // namespace
}  // namespace hm
