// A shot's room in a script: the edits that move one shot (turned, shifted, nudged), the
// neighbouring variations a person's hand makes, and the difficulty figure made of the rooms.
#include <gtest/gtest.h>

#include <cmath>

#include "solver/shot_window.hpp"

namespace hm::solver {
namespace {

// Two shots: a tap and a drag to the right, then a drag straight up the screen.
Json TwoShots() {
    return Json::parse(R"([
      {"frame": 3, "node": "Level/Canvas/Hud/Trajectory/Linear", "type": "tap"},
      {"frame": 4, "type": "down", "x": 270, "y": 300},
      {"frame": 6, "type": "drag", "x": 320, "y": 300},
      {"frame": 8, "type": "drag", "x": 370, "y": 300},
      {"frame": 30, "type": "up", "x": 370, "y": 300},
      {"frame": 90, "type": "down", "x": 270, "y": 300},
      {"frame": 92, "type": "drag", "x": 270, "y": 350},
      {"frame": 94, "type": "drag", "x": 270, "y": 400},
      {"frame": 120, "type": "up", "x": 270, "y": 400}])");
}

TEST(ShotWindow, EachShotRunsFromAfterThePreviousReleaseToItsOwn) {
    const std::vector<ScriptShot> shots = ShotsOf(TwoShots());
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].events, (std::vector<std::size_t>{0, 1, 2, 3, 4})) << "its tap included";
    EXPECT_EQ(shots[0].press, 1u);
    EXPECT_EQ(shots[1].press, 5u);
    EXPECT_EQ(shots[1].release, 8u);
}

TEST(ShotWindow, EditsMoveOneShotAndLeaveTheOtherAsItWas) {
    const Json script = TwoShots();
    const std::vector<ScriptShot> shots = ShotsOf(script);

    const Json turned = TurnedShot(script, shots[0], 90);
    EXPECT_NEAR(turned[4]["x"].get<double>(), 270, 1e-3) << "a quarter turn about the press point";
    EXPECT_NEAR(turned[4]["y"].get<double>(), 400, 1e-3);
    EXPECT_NEAR(turned[2]["y"].get<double>(), 350, 1e-3) << "the drag's middle step turns with it";
    EXPECT_EQ(turned[1], script[1]) << "the press stays";

    const Json shifted = ShiftedShot(script, shots[1], -3);
    EXPECT_EQ(shifted[5]["frame"], 87);
    EXPECT_EQ(shifted[8]["frame"], 117);
    EXPECT_EQ(shifted[4]["frame"], 30) << "the first shot keeps its frames";

    const Json nudged = NudgedShot(script, shots[1], 1, 0);
    EXPECT_EQ(nudged[7]["x"], 271) << "the full drag";
    EXPECT_EQ(nudged[8]["x"], 271) << "and the release";
    EXPECT_EQ(nudged[6]["x"], 270) << "not the drag's first step";
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(nudged[i], script[i]);
}

TEST(ShotWindow, TheNeighboursAreOnePixelAndThreeFramesOffForEveryShot) {
    const std::vector<Neighbour> neighbours = Neighbours(TwoShots());
    ASSERT_EQ(neighbours.size(), 12u);
    std::vector<std::string> names;
    for (const Neighbour& n : neighbours)
        if (n.shot == 2) names.push_back(n.name);
    EXPECT_EQ(names, (std::vector<std::string>{"x+1px", "x-1px", "y+1px", "y-1px", "+3f", "-3f"}));
    EXPECT_EQ(neighbours[9].script[8]["y"], 399) << "shot 2, y-1px";
    EXPECT_EQ(neighbours[11].script[5]["frame"], 87) << "shot 2, -3f";
}

// The figure counts room, not shots: a shot with room to spare adds almost nothing, a narrow
// window adds more the narrower it gets, and it never stops growing at the hard end.
TEST(ShotWindow, DifficultyGrowsAsTheRoomShrinksAndIgnoresEasyShots) {
    const ShotWindow roomy{.degreesBelow = 6, .degreesAbove = 6, .framesBefore = 30, .framesAfter = 30};
    const ShotWindow tight{.degreesBelow = 0.6f, .degreesAbove = 0.6f, .framesBefore = 3, .framesAfter = 3};
    const ShotWindow tighter{.degreesBelow = 0.2f, .degreesAbove = 0.2f, .framesBefore = 1, .framesAfter = 1};
    const ShotWindow none{};
    EXPECT_LT(RoomDifficulty({roomy, roomy, roomy, roomy}), 0.01) << "four easy shots are an easy level";
    EXPECT_GT(RoomDifficulty({tight}), RoomDifficulty({roomy, roomy, roomy, roomy}));
    EXPECT_GT(RoomDifficulty({tighter}), RoomDifficulty({tight}) + 0.3);
    EXPECT_GT(RoomDifficulty({none}), RoomDifficulty({tighter}) + 0.3);
    EXPECT_TRUE(std::isfinite(RoomDifficulty({none})));
    EXPECT_NEAR(RoomDifficulty({tight, roomy}), RoomDifficulty({tight}), 0.01);
    EXPECT_NEAR(RoomDifficulty({tight, tight}), 2 * RoomDifficulty({tight}), 1e-9) << "the tries of two hard shots multiply";
}

// The quick probe a search ranks its candidates by: the window reaches, on each side, as far as
// every nearer variation wins, and a shot at the edge of wide room ranks as that room centred.
TEST(ShotWindow, TheRoomProbeReachesAsFarAsEveryNearerVariationWins) {
    const RoomProbe probe;  // turns 0.6, 1.2, 2.4; shifts 3, 8, 16
    const Json script = TwoShots();
    const std::vector<Json> scripts = RoomProbeScripts(script, ShotsOf(script)[1], probe);
    ASSERT_EQ(scripts.size(), 12u);
    ASSERT_EQ(RoomProbeShifts(probe), (std::vector<int>{0, 0, 0, 0, 0, 0, -3, 3, -8, 8, -16, 16}));
    EXPECT_EQ(scripts[6][5]["frame"], 87) << "the first shift moves the shot 3 frames early";
    EXPECT_EQ(scripts[0][0], script[0]) << "the other shot stays";

    struct Case {
        const char* what;
        std::vector<bool> won;  // -0.6 +0.6 -1.2 +1.2 -2.4 +2.4, -3 +3 -8 +8 -16 +16
        float below, above;
        int before, after;
    };
    const Case cases[] = {
        {"no variation wins", std::vector<bool>(12, false), 0, 0, 0, 0},
        {"every variation wins", std::vector<bool>(12, true), 2.4f, 2.4f, 16, 16},
        {"a far win past a nearer loss does not count",
         {true, false, false, true, true, true, false, true, false, true, true, true}, 0.6f, 0, 0, 16},
        {"room on one side only", {false, true, false, true, false, true, false, true, false, true, false, false}, 0, 2.4f, 0, 8},
    };
    for (const Case& c : cases) {
        const ShotWindow w = RoomProbeWindow(probe, c.won);
        EXPECT_FLOAT_EQ(w.degreesBelow, c.below) << c.what;
        EXPECT_FLOAT_EQ(w.degreesAbove, c.above) << c.what;
        EXPECT_EQ(w.framesBefore, c.before) << c.what;
        EXPECT_EQ(w.framesAfter, c.after) << c.what;
    }
    const ShotWindow edge{.degreesBelow = 0, .degreesAbove = 2.4f, .framesBefore = 0, .framesAfter = 16};
    const ShotWindow middle{.degreesBelow = 1.2f, .degreesAbove = 1.2f, .framesBefore = 8, .framesAfter = 8};
    EXPECT_DOUBLE_EQ(CentredSuccess(edge), ShotSuccess(middle)) << "the edge of wide room ranks as its middle";
    EXPECT_LT(ShotSuccess(edge), ShotSuccess(middle));
}

}  // namespace
}  // namespace hm::solver
