// A position's points come from its children unless the designer placed them, and the
// position sends the player on exactly once when its last enemy has been hit.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/app/engine.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "player/player_positions.hpp"

namespace hm {
namespace {

// The scene belongs to SceneManager and scene_ only borrows it, so a reference returned by Start
// must not be used after TearDown.
class PlayerPositionsTest : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the scene shuts down while engine_ still
    // exists.
    void TearDown() override { SceneManager::Shutdown(); }

    // Hands the parsed scene to SceneManager and runs one frame, so the component has already
    // looked up its points when the test reads them. Tests with several positions ignore the
    // returned reference and search scene_ themselves.
    PlayerPositions& Start(const std::string& text) {
        SceneLoadResult r = LoadSceneText(text, "positions.json");
        EXPECT_TRUE(r.scene) << r.error;
        scene_ = SceneManager::Activate(std::move(r.scene));
        engine_.Frame(1.0f / 60);
        PlayerPositions* p = scene_->FindObjectOfType<PlayerPositions>();
        EXPECT_NE(p, nullptr);
        return *p;
    }

    static std::vector<std::string> Names(const std::vector<Ref<Node>>& nodes) {
        std::vector<std::string> out;
        for (auto& n : nodes) out.push_back(n ? n->name() : "<none>");
        return out;
    }

    Engine engine_;
    Scene* scene_ = nullptr;
};

// The path starts with Waypoints itself, then A, A's child A1, B and C. Hidden is inactive, and
// both it and UnderHidden below it are left out.
TEST_F(PlayerPositionsTest, PointsComeFromTheChildrenAndTheWaypointsSubtreeDepthFirstWithItsRoot) {
    PlayerPositions& p = Start(R"({"nodes": [{"name": "Position1",
      "components": [{"component": "PlayerPositions", "EnemyCount": 2}],
      "children": [
        {"name": "CoverPoint", "position": [1, 0, 0]},
        {"name": "AimPoint", "position": [2, 0, 0]},
        {"name": "Waypoints", "children": [
          {"name": "A", "children": [{"name": "A1"}]},
          {"name": "Hidden", "active": false, "children": [{"name": "UnderHidden"}]},
          {"name": "B"},
          {"name": "C"}]}]}]})");
    ASSERT_TRUE(p.CoverPoint);
    ASSERT_TRUE(p.AimPoint);
    EXPECT_EQ(p.CoverPoint->name(), "CoverPoint");
    EXPECT_EQ(p.AimPoint->name(), "AimPoint");
    EXPECT_EQ(Names(p.Waypoints), (std::vector<std::string>{"Waypoints", "A", "A1", "B", "C"}));
}

// Both points are set in the component, so the children with the default names act as decoys. The
// Waypoints child has a node A, yet the path stays as empty as the designer's list.
TEST_F(PlayerPositionsTest, DesignerPlacedPointsSkipEveryLookupAndKeepTheDesignersEmptyPath) {
    PlayerPositions& p = Start(R"({"nodes": [{"name": "Position1",
      "components": [{"component": "PlayerPositions", "CoverPoint": "Position1/MyCover", "AimPoint": "Position1/MyAim",
                      "Waypoints": []}],
      "children": [{"name": "MyCover"}, {"name": "MyAim"}, {"name": "CoverPoint"}, {"name": "AimPoint"},
                   {"name": "Waypoints", "children": [{"name": "A"}]}]}]})");
    EXPECT_EQ(p.CoverPoint->name(), "MyCover");
    EXPECT_EQ(p.AimPoint->name(), "MyAim");
    EXPECT_TRUE(p.Waypoints.empty());
}

// With AimPoint unset the lookup runs for everything, and the designer's Elsewhere is replaced by
// Hide. The names to look for come from positionsNames, and the renamed root Route still leads its
// own path.
TEST_F(PlayerPositionsTest, OneDesignerPointIsNotEnoughAndCustomNamesAreHonoured) {
    PlayerPositions& p = Start(R"({"nodes": [{"name": "Position1",
      "components": [{"component": "PlayerPositions", "CoverPoint": "Position1/Elsewhere",
                      "positionsNames": {"cover": "Hide", "aim": "Peek", "waypoints": "Route"}}],
      "children": [{"name": "Elsewhere"}, {"name": "Hide"}, {"name": "Peek"},
                   {"name": "Route", "children": [{"name": "X"}]}]}]})");
    EXPECT_EQ(p.CoverPoint->name(), "Hide");
    EXPECT_EQ(p.AimPoint->name(), "Peek");
    EXPECT_EQ(Names(p.Waypoints), (std::vector<std::string>{"Route", "X"}));
}

// The Waypoints child with its node A is a decoy: the path must still hold the one node the
// designer listed, Far.
TEST_F(PlayerPositionsTest, AnEmptyWaypointsNameKeepsTheDesignersPath) {
    PlayerPositions& p = Start(R"({"nodes": [{"name": "Position1",
      "components": [{"component": "PlayerPositions", "Waypoints": ["Position1/Far"], "positionsNames": {"waypoints": ""}}],
      "children": [{"name": "CoverPoint"}, {"name": "AimPoint"}, {"name": "Far"},
                   {"name": "Waypoints", "children": [{"name": "A"}]}]}]})");
    EXPECT_EQ(Names(p.Waypoints), (std::vector<std::string>{"Far"}));
}

// The path ends up with no entries, not with one empty reference, and the cover point is still
// found.
TEST_F(PlayerPositionsTest, AMissingWaypointsChildLeavesAnEmptyPath) {
    PlayerPositions& p = Start(R"({"nodes": [{"name": "Last",
      "components": [{"component": "PlayerPositions"}],
      "children": [{"name": "CoverPoint"}, {"name": "AimPoint"}]}]})");
    EXPECT_TRUE(p.Waypoints.empty());
    EXPECT_TRUE(p.CoverPoint);
}

// One run of DecreaseEnemyCount calls with its expected outcome. The name becomes the test's
// suffix, so it must be unique and hold only letters, digits and underscores.
struct CountCase {
    const char* name;
    int start;
    int hits;
    int raisedTimes;
    int endCount;
};

// Needs no scene or engine: the counter and its event work on a PlayerPositions built directly.
class EnemyCountDrops : public ::testing::TestWithParam<CountCase> {};

// Starting at 2 with three hits, the count goes 2 to 1 without an event, 1 to 0 with one, and 0 to
// -1 without, which gives one event and a final count of -1. A position that starts at zero or
// below has no such drop, so it stays silent however often it is hit.
TEST_P(EnemyCountDrops, RaiseOnlyOnTheDropFromAboveZeroToZeroOrLess) {
    const CountCase& c = GetParam();
    PlayerPositions p;
    p.EnemyCount = c.start;
    int raised = 0;
    p.onPlayerCanPassPositions.Add([&] { ++raised; });
    for (int i = 0; i < c.hits; ++i) p.DecreaseEnemyCount();
    EXPECT_EQ(raised, c.raisedTimes);
    EXPECT_EQ(p.GetEnemyCount(), c.endCount);
}

INSTANTIATE_TEST_SUITE_P(Cases, EnemyCountDrops,
                         ::testing::Values(CountCase{"OneHitOfTwo", 2, 1, 0, 1},
                                           CountCase{"LastHit", 2, 2, 1, 0},
                                           CountCase{"HitsPastZeroRaiseNothingMore", 2, 3, 1, -1},
                                           CountCase{"FromOneStraightToZero", 1, 1, 1, 0},
                                           CountCase{"StartingAtZeroNeverRaises", 0, 2, 0, -2},
                                           CountCase{"StartingNegativeNeverRaises", -1, 1, 0, -2}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Subtracting one from the lowest int would overflow, which is undefined for signed values. The
// count stays where it is and no event is raised.
TEST(EnemyCountDrop, TheLowestCountDoesNotWrapRound) {
    PlayerPositions p;
    p.EnemyCount = std::numeric_limits<int>::min();
    int raised = 0;
    p.onPlayerCanPassPositions.Add([&] { ++raised; });
    p.DecreaseEnemyCount();
    EXPECT_EQ(p.EnemyCount, std::numeric_limits<int>::min());
    EXPECT_EQ(raised, 0);
}

// The two largest counts plus 5 add up to 4294967299, far past int, so the sum must stop at the
// largest int instead of wrapping to a small or negative number.
TEST_F(PlayerPositionsTest, TheEnemiesLeftOfHugeCountsStopAtTheEndsOfTheRange) {
    Start(R"({"nodes": [
      {"name": "A", "components": [{"component": "PlayerPositions", "EnemyCount": 2147483647}]},
      {"name": "B", "components": [{"component": "PlayerPositions", "EnemyCount": 2147483647}]},
      {"name": "C", "components": [{"component": "PlayerPositions", "EnemyCount": 5}]}]})");
    EXPECT_EQ(PlayerPositions::EnemiesLeft(*scene_), std::numeric_limits<int>::max());
    // EnemiesLeft reads the counts afresh on each call, so changing them in the running scene is
    // enough to try the lower end, where three lowest values add up to far less than an int can
    // hold.
    for (PlayerPositions* position : scene_->FindObjectsOfType<PlayerPositions>()) {
        position->EnemyCount = std::numeric_limits<int>::min();
    }
    EXPECT_EQ(PlayerPositions::EnemiesLeft(*scene_), std::numeric_limits<int>::min());
}

}  // namespace
}  // namespace hm
