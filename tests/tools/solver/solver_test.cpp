// The level solver: the input events of a shot, the in-process run's judgement of a bullet
// that passes through a bystander, the search finding the port template's one-shot win the
// same way with any number of workers, its verdict on a guard no shot can reach, and its
// command line. Levels are the port template, patched in code and written to a temporary file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/assets/json_fields.hpp"
#include "support/game_binary.hpp"
#include "solver/level_run.hpp"
#include "solver/search.hpp"
#include "solver/shot.hpp"
#include "solver/solver_command.hpp"
#include "solver/worker_pool.hpp"

namespace hm::solver {
namespace {

namespace fs = std::filesystem;

// Levels are named relative to this folder, as kPortTemplate is, while a patched level goes by its
// full temporary path.
const fs::path kAssets = fs::path(HARROWMARK_TEST_DIR) / ".." / "assets";
const std::string kPortTemplate = "scenes/templates/port_level.json";

// Looks only at the scene's outermost nodes and returns a reference into `scene`, so edits through
// it change the document. A missing name fails the test but still yields the first node, because
// the caller needs something to refer to.
Json& TopNode(Json& scene, const std::string& name) {
    for (Json& node : scene["nodes"])
        if (node.value("name", "") == name) return node;
    ADD_FAILURE() << "the template has no node " << name;
    return scene["nodes"][0];
}

// The port template with a change, as a level file of this test and process.
class PatchedTemplate {
public:
    // Reads the template afresh, so one test's changes never reach another. The name keeps the
    // tests' files apart and the process id keeps parallel runs apart; nothing is on disk until
    // Write.
    explicit PatchedTemplate(const std::string& name) {
        scene_ = test::ReadJsonFile((kAssets / kPortTemplate).string());
        path_ = fs::temp_directory_path() / ("harrowmark_solver_" + name + "_" + std::to_string(::getpid()) + ".json");
    }
    ~PatchedTemplate() { fs::remove(path_); }
    Json& scene() { return scene_; }
    std::string Write() {
        // The stream is a temporary that closes at the end of this statement, so the whole text is
        // in the file before the path is handed out.
        std::ofstream(path_) << scene_.dump();
        return path_.string();
    }

private:
    Json scene_;
    fs::path path_;
};

SearchOptions QuickSearch(const std::string& level) {
    SearchOptions o;
    o.level = level;
    o.budgetSeconds = 120;
    o.samplesPerPoint = 40;
    o.refinedAims = 4;
    o.refinementsPerAim = 6;
    o.beamWidth = 2;
    o.windowScan = {.maxDegrees = 1, .degreeStep = 0.5f, .maxFrames = 3};  // coarse: the windows' own test is finer
    return o;
}

// The trajectory control steps through straight, bounce, curve left, curve right and back to
// straight, and each tap names the button of the shape being left. Going from curve left to
// straight therefore takes two taps, CurvedLeft and then CurvedRight; going from straight to curve
// right takes three.
TEST(SolverShot, TapsOnlyWhatTheHudMustChangeThenPressesDragsAndReleases) {
    struct Case {
        const char* what;
        Shot shot;
        HudState hud;
        // Node paths below "Level/Canvas/Hud/", in the order they must be tapped.
        std::vector<std::string> taps;
    };
    Shot bounce;
    bounce.shape = ShotShape::Bounce;
    Shot straightSilenced;
    straightSilenced.silenced = true;
    Shot curveRightSuper;
    curveRightSuper.shape = ShotShape::CurveRight;
    curveRightSuper.super = true;
    const Case cases[] = {
        {"a straight shot from a straight HUD", Shot{}, HudState{}, {}},
        {"a bounce", bounce, HudState{}, {"Trajectory/Linear"}},
        {"back to straight from curve left, silence off",
         Shot{}, HudState{ShotShape::CurveLeft, true, false}, {"Trajectory/CurvedLeft", "Trajectory/CurvedRight", "ButtonSilence/button"}},
        {"silence armed already", straightSilenced, HudState{ShotShape::Straight, true, false}, {}},
        {"curve right and super from straight",
         curveRightSuper, HudState{}, {"Trajectory/Linear", "Trajectory/Reflected", "Trajectory/CurvedLeft", "ButtonSuperBullet/button"}},
    };
    for (const Case& c : cases) {
        long release = 0;
        const std::vector<Json> events = ShotEvents(c.shot, 100, c.hud, release);
        // Four events follow the taps, the first of them the press and the last the release.
        ASSERT_EQ(events.size(), c.taps.size() + 4) << c.what;
        for (std::size_t i = 0; i < c.taps.size(); ++i) {
            EXPECT_EQ(events[i]["type"], "tap") << c.what;
            EXPECT_EQ(events[i]["node"], "Level/Canvas/Hud/" + c.taps[i]) << c.what;
            EXPECT_EQ(events[i]["frame"], 100 + static_cast<long>(i)) << c.what << ": one tap a frame";
        }
        const Json& down = events[c.taps.size()];
        EXPECT_EQ(down["type"], "down") << c.what;
        // The press waits for the frame after the last tap: two taps at frames 100 and 101 put it
        // at 102, and none put it at 100.
        EXPECT_EQ(down["frame"], 100 + static_cast<long>(c.taps.size())) << c.what;
        EXPECT_EQ(events.back()["type"], "up") << c.what;
        // The release frame handed back must agree with the "up" event, since callers time the
        // shot by it. Four taps give 104 plus the drag frames and the hold.
        EXPECT_EQ(release, 100 + static_cast<long>(c.taps.size()) + kDragFrames + c.shot.hold) << c.what;
        EXPECT_EQ(events.back()["frame"], release) << c.what;
    }
}

TEST(SolverShot, TheDragPointsAlongTheAimAtItsLength) {
    Shot shot;
    shot.angleDegrees = 0;  // +x: the joystick's right
    shot.length = 0.8f;
    shot.wait = 5;
    long release = 0;
    const std::vector<Json> events = ShotEvents(shot, 1, HudState{}, release);
    ASSERT_EQ(events.size(), 4u);
    // A length of 0.8 moves the pointer 80 units from the press point, so a full length of 1 is
    // 100.
    EXPECT_DOUBLE_EQ(events[3]["x"].get<double>(), kPressX + 80);
    EXPECT_DOUBLE_EQ(events[3]["y"].get<double>(), kPressY);
    // The start frame 1 plus a wait of 5; this HUD needs no taps, so the press is the first event.
    EXPECT_EQ(events[0]["frame"], 6);
    // Length and wait carry over from above, so only the direction changes: all 80 units now go
    // into y.
    shot.angleDegrees = 90;
    const std::vector<Json> up = ShotEvents(shot, 1, HudState{}, release);
    EXPECT_DOUBLE_EQ(up[3]["x"].get<double>(), kPressX);
    EXPECT_DOUBLE_EQ(up[3]["y"].get<double>(), kPressY + 80);
}

// The template's proven shot (tests/level/fixtures/win_template.json) kills the guard at its
// first waypoint. A bystander who stands on its line takes the bullet instead: the game ends
// the bullet in the body and costs the level the penalty, and the solver reads the hit from
// the game.
TEST(SolverLevelRun, ABystanderOnTheLineTakesTheBulletAndTheSolverSeesIt) {
    PrepareProcess(kAssets.string());
    RunRequest request;
    request.script = test::ReadJsonFile((fs::path(HARROWMARK_TEST_DIR) / "level/fixtures/win_template.json").string());
    request.seed = 7;
    request.judgedRelease = 160;
    request.level = kPortTemplate;
    const RunResult clear = RunLevel(request);
    ASSERT_TRUE(clear.error.empty()) << clear.error;
    EXPECT_EQ(clear.outcome, "won");
    EXPECT_EQ(clear.stars, 3);
    EXPECT_EQ(clear.kills, 1);
    EXPECT_FALSE(clear.bystanderHit);

    PatchedTemplate level("bystander_on_the_line");
    TopNode(level.scene(), "Bystanders")["children"][0]["position"] = {0.25, 0, 6};
    request.level = level.Write();
    const RunResult through = RunLevel(request);
    ASSERT_TRUE(through.error.empty()) << through.error;
    EXPECT_TRUE(through.bystanderHit);
    EXPECT_EQ(through.bystanderName, "Bystanders/Bystander1");
    EXPECT_EQ(through.kills, 0) << "the bullet ended in the bystander";
    EXPECT_NE(through.outcome, "won");
    EXPECT_EQ(through.scoreAtReady, 10 - 100) << "the shot's points, no kill's, and the penalty";
}

TEST(SolverSearch, FindsTheTemplatesOneShotWinTheSameWayWithAnyNumberOfWorkers) {
    WorkerPool alone(1, kAssets.string());
    const Solution first = Solve(QuickSearch(kPortTemplate), alone);
    ASSERT_TRUE(first.found) << first.why;
    EXPECT_EQ(first.result.outcome, "won");
    EXPECT_EQ(first.result.stars, 3);
    EXPECT_EQ(first.result.shots, 1);
    EXPECT_EQ(first.result.score, 210);
    EXPECT_GE(first.frames, first.result.wonFrame);
    ASSERT_EQ(first.windows.size(), 1u) << "the one shot's room, measured";
    EXPECT_GT(first.difficulty, 0);
    EXPECT_EQ(first.fragile, std::vector<std::string>{}) << "the template's shot has room to spare";

    WorkerPool three(3, kAssets.string());
    const Solution again = Solve(QuickSearch(kPortTemplate), three);
    ASSERT_TRUE(again.found) << again.why;
    EXPECT_EQ(again.script, first.script);
    EXPECT_EQ(again.frames, first.frames);
}

// The guard stands boxed in by containers: no straight, bouncing or curved path reaches it.
TEST(SolverSearch, SaysWhyWhenNoShotReachesTheGuard) {
    PatchedTemplate level("boxed_guard");
    Json& guard = TopNode(level.scene(), "Guards")["children"][0];
    guard["position"] = {-1.5, 0, 19};
    // A guard who walks could leave the box, so his movement is turned off.
    guard["overrides"][0]["fields"]["canMove"] = false;
    Json& world = TopNode(level.scene(), "World")["children"];
    // The four containers surround the guard's spot at (-1.5, 19): front and back lie 2.3 away in
    // z (16.7 and 21.3), left and right 2.7 away in x (-4.2 and 1.2), these two turned by 90
    // degrees to close the sides.
    world.push_back({{"prefab", "prefabs/port/container_blue.json"}, {"name", "BoxFront"}, {"position", {-1.5, 0, 16.7}}});
    world.push_back({{"prefab", "prefabs/port/container_blue.json"}, {"name", "BoxBack"}, {"position", {-1.5, 0, 21.3}}});
    world.push_back({{"prefab", "prefabs/port/container_blue.json"}, {"name", "BoxLeft"}, {"position", {-4.2, 0, 19}}, {"rotation", {0, 90, 0}}});
    world.push_back({{"prefab", "prefabs/port/container_blue.json"}, {"name", "BoxRight"}, {"position", {1.2, 0, 19}}, {"rotation", {0, 90, 0}}});
    SearchOptions options = QuickSearch(level.Write());
    // Wider passes would only repeat the failure at greater length.
    options.widerPasses = 0;
    WorkerPool pool(3, kAssets.string());
    const Solution none = Solve(options, pool);
    EXPECT_FALSE(none.found);
    // Only the start of the message is fixed; what follows "best: " depends on the shots tried.
    EXPECT_NE(none.why.find("no shot at position 1 kills a guard unseen; best: "), std::string::npos) << none.why;
}

// Either guard clears the position: one paces without a pause far up the quay (a kill there
// has a few frames of room), the other stands in the open nearer, out of the walker's sight (a
// kill there has room to spare). The first kill found is the walker's; the search keeps the
// roomy one.
TEST(SolverSearch, KeepsTheRoomiestKillNotTheFirstFound) {
    PatchedTemplate level("roomy_or_first");
    Json& guards = TopNode(level.scene(), "Guards")["children"];
    Json& walker = guards[0];
    walker["position"] = {5, 0, 18};
    walker["overrides"][0]["fields"]["timeBetweenNormalMovement"] = 0;
    Json standing = walker;
    standing["name"] = "Standing";
    standing["position"] = {-3.5, 0, 9.5};
    standing["overrides"][0]["fields"]["canMove"] = false;
    guards.push_back(standing);
    TopNode(level.scene(), "Bystanders")["children"][0]["position"] = {-6, 0, 14};
    const std::string file = level.Write();
    // The standing guard lies left of straight ahead (90°), the walker's lane right of it.
    const auto aimsAtTheStandingGuard = [](const Solution& s) { return s.shots.at(0).shot.angleDegrees > 100; };
    WorkerPool pool(3, kAssets.string());

    SearchOptions first = QuickSearch(file);
    first.rankByRoom = false;
    const Solution firstFound = Solve(first, pool);
    ASSERT_TRUE(firstFound.found) << firstFound.why;
    ASSERT_FALSE(aimsAtTheStandingGuard(firstFound)) << "the fixture's first kill is the walker's";

    const Solution roomiest = Solve(QuickSearch(file), pool);
    ASSERT_TRUE(roomiest.found) << roomiest.why;
    EXPECT_EQ(roomiest.result.stars, 3);
    EXPECT_TRUE(aimsAtTheStandingGuard(roomiest)) << "aimed at " << roomiest.shots[0].shot.angleDegrees << "°";
    EXPECT_LT(roomiest.difficulty, firstFound.difficulty);
}

TEST(SolverCommand, RefusesBadArgumentsWithItsUsage) {
    const std::vector<std::vector<std::string>> bad = {
        {}, {"--jobs", "0", kPortTemplate}, {"--budget", "soon", kPortTemplate}, {"--seed", "-3", kPortTemplate},
        {"--fast", kPortTemplate}, {kPortTemplate, "scenes/sandbox.json"}, {"scenes/levels/no_such_level.json"},
        {"9999"}, {"--recentre", kPortTemplate}};
    for (const auto& args : bad) {
        std::ostringstream out, err;
        EXPECT_EQ(RunSolverCommand(args, out, err), 2) << ::testing::PrintToString(args);
        EXPECT_NE(err.str().find("usage: harrowmark-solve"), std::string::npos) << err.str();
        EXPECT_TRUE(out.str().empty());
    }
}

// The template's stored proof, moved to the middle of its room: it still wins, its one shot
// has room in aim and time, and every neighbour of a person's hand wins too.
TEST(SolverRoom, TheTemplatesStoredProofMovesToTheMiddleOfItsRoomAndStillWins) {
    WorkerPool pool(2, kAssets.string());
    const fs::path proof = fs::path(HARROWMARK_TEST_DIR) / "levels/solutions/templates/port_level.json";
    const Json script = test::ReadJsonFile(proof.string());
    const WinTest wins = [](const RunResult& r) { return r.outcome == "won" && r.stars == 3 && !r.bystanderHit; };
    const WindowedScript windowed =
        RecentreShots(kPortTemplate, 1, script, 600, wins, pool, {.maxDegrees = 2, .degreeStep = 0.5f, .maxFrames = 6});
    EXPECT_TRUE(wins(windowed.result)) << windowed.result.outcome;
    ASSERT_EQ(windowed.windows.size(), 1u);
    EXPECT_GE(windowed.windows[0].Degrees(), 1.0f);
    EXPECT_GE(windowed.windows[0].Frames(), 6);
    EXPECT_EQ(windowed.fragile, std::vector<std::string>{});
}

TEST(SolverCommand, NeverWritesTheSolutionOverTheLevelItSolves) {
    PatchedTemplate level("written_over");
    const std::string file = level.Write();
    // The target folder is the level's own, which makes the solution's path the same as the
    // level's.
    std::ostringstream out, err;
    EXPECT_EQ(RunSolverCommand({"--write", fs::path(file).parent_path().string(), file}, out, err), 2);
    EXPECT_NE(err.str().find("would write the solution over the level itself"), std::string::npos) << err.str();
    // The document in memory is what Write put on disk, so equality shows that the refused command
    // left the file alone.
    EXPECT_EQ(test::ReadJsonFile(file), level.scene()) << "the level file is as it was";
}

}  // namespace
}  // namespace hm::solver
