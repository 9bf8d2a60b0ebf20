// The whole road of a shot in the shipped sandbox, played by the game binary from an input
// script: press, drag out of cover, aim, release; the bullets fly the previewed paths into
// the guards' heads (the patrolling one as it crosses the aim, the standing one from behind),
// the first position is cleared, the character runs on to the empty last position and the
// level is won. Shooting the standing guard first lets the patrolling one find the body: it
// searches, finds the player and the level is lost.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "level/game_enums.hpp"
#include "platform/assets/json_fields.hpp"
#include "platform/store/preference_store.hpp"
#include "profile/player_prefs_contoller.hpp"
#include "profile/player_prefs_keys.hpp"
#include "profile/profile_keys.hpp"
#include "profile/zorvik_player_prefs.hpp"
#include "support/dumped_nodes.hpp"
#include "support/game_binary.hpp"

namespace hm {
namespace {

const std::string kScripts = std::string(HARROWMARK_TEST_DIR) + "/e2e/fixtures/";

using test::DumpedNode;
using test::GameRun;

// A first-run profile, written by the game's own profile code, with `character` selected.
void WriteProfileSelecting(const std::string& path, const std::string& character, int characterId) {
    ZorvikPlayerPrefs::SetKeys(LoadProfileKeys(DefaultProfileKeysPath()));
    std::unique_ptr<PreferenceStore> store = PreferenceStore::Open(path);
    ZorvikPlayerPrefs::SetStore(store.get());
    PlayerPrefsContoller::WriteFirstRunDefaultsIfFresh();
    PlayerPrefsContoller::SetSelectCharacter(character, characterId);
    ZorvikPlayerPrefs::SetStore(nullptr);
}

struct Character {
    std::string name;
    int id = 0;
};

// A headless sandbox run on the profile at `profile`. The sandbox is no level of the build
// list: it starts from its file (`start` names it otherwise, e.g. by a fixture index).
GameRun RunSandbox(const std::string& script, const std::string& extra, const std::string& profile,
                   const std::string& start = "--scene-file scenes/sandbox.json") {
    return test::RunGameBinary("--headless " + start + " --seed 7 --profile " + profile + " --input " +
                               (script.front() == '/' ? script : kScripts + script) + " " + extra);
}

// A copy of the game's assets whose build list holds the menu and the sandbox as level 1,
// removed with the object.
class SandboxAsLevelOne {
public:
    SandboxAsLevelOne() {
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        folder_ = std::filesystem::path(testing::TempDir()) /
                  ("e2e_level_one_" + std::to_string(::getpid()) + "_" + name);
        std::filesystem::remove_all(folder_);
        std::filesystem::copy(std::filesystem::path(HARROWMARK_TEST_DIR) / ".." / "assets", folder_,
                              std::filesystem::copy_options::recursive);
        std::ofstream(folder_ / "scenes" / "index.json")
            << R"({"0": "main_menu.json", "1": {"file": "sandbox.json", "environment": "port"}})";
    }
    ~SandboxAsLevelOne() { std::filesystem::remove_all(folder_); }
    SandboxAsLevelOne(const SandboxAsLevelOne&) = delete;
    SandboxAsLevelOne& operator=(const SandboxAsLevelOne&) = delete;

    std::string Start() const { return "--assets " + folder_.string() + " --scene 1"; }

private:
    std::filesystem::path folder_;
};

// A profile file of this test's own (the player's profile is never used).
std::string TestProfilePath() {
    std::string testName = testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : testName)
        if (c == '/') c = '_';
    return testing::TempDir() + "/e2e_" + std::to_string(::getpid()) + "_" + testName + ".sqlite";
}

// A headless sandbox run on a profile of its own: a fresh one, or one that selects
// `character`.
GameRun PlaySandbox(const std::string& script, const std::string& extra, const Character* character = nullptr) {
    const std::string profile = TestProfilePath();
    std::remove(profile.c_str());
    if (character) WriteProfileSelecting(profile, character->name, character->id);
    GameRun run = RunSandbox(script, extra, profile);
    std::remove(profile.c_str());
    return run;
}

Json ReadJson(const std::string& path) { return test::ReadJsonFile(path); }

using test::DumpedComponent;
using test::DumpedNodes;

TEST(SandboxEndToEnd, TwoTimedShotsKillBothGuardsAndTheRunToTheEmptyLastPositionWins) {
    GameRun run = PlaySandbox("win_sandbox.json", "--seconds 12");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    ASSERT_TRUE(run.summary.is_object()) << run.out;
    const Json& s = run.summary;
    EXPECT_EQ(s.value("scene", ""), "Sandbox");
    EXPECT_EQ(s.value("outcome", ""), "won") << s.dump();
    EXPECT_EQ(s.value("shots", -1), 2);
    EXPECT_EQ(s.value("remaining_bullets", -1), 3);
    EXPECT_EQ(s.value("enemies_left", -1), 0);
    EXPECT_EQ(s.value("position_index", -1), 1);
    EXPECT_EQ(s.value("score", -1), 370) << "two shots of 10, two kills of 100, nobody alerted, three bullets left at 50";
}

// A kill lands with weight: the hit's burst, then, once the body has dropped to the ground, its
// thud (dust, a thump, a jolt), each a template cloned at the scene's root for a moment.
TEST(SandboxEndToEnd, AKilledGuardBurstsThenThudsWhenItsBodyLands) {
    const std::string hit = testing::TempDir() + "/e2e_hit_" + std::to_string(::getpid()) + ".json";
    const std::string landed = testing::TempDir() + "/e2e_landed_" + std::to_string(::getpid()) + ".json";
    ASSERT_EQ(PlaySandbox("win_sandbox.json", "--frames 140 --dump " + hit).exitCode, 0);
    ASSERT_EQ(PlaySandbox("win_sandbox.json", "--frames 180 --dump " + landed).exitCode, 0);
    auto roots = [](const std::string& path) {
        std::set<std::string> names;
        for (const Json& node : ReadJson(path).value("nodes", Json::array())) names.insert(node.value("name", ""));
        std::remove(path.c_str());
        return names;
    };
    const std::set<std::string> early = roots(hit), late = roots(landed);
    EXPECT_EQ(early.count("BloodBurst"), 1u) << "the hit sprays";
    EXPECT_EQ(early.count("BodyThud"), 0u) << "the body is still falling";
    EXPECT_EQ(late.count("BodyThud"), 1u) << "the body has landed";
}

// A catch is impossible to miss: the "!" badge stands over the guard's head and the screen's
// edges glow red, while the game's own record of the catch is the same as without them.
TEST(SandboxEndToEnd, ACatchPopsTheAlertOverTheGuardAndFlashesTheEdges) {
    const std::string dump = testing::TempDir() + "/e2e_alert_" + std::to_string(::getpid()) + ".json";
    GameRun run = PlaySandbox("caught_sandbox.json", "--frames 470 --dump " + dump);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.summary.value("player_state", ""), "Surrender") << run.summary.dump();
    const Json scene = ReadJson(dump);
    std::remove(dump.c_str());
    const Json* badge = test::DumpedNode(scene, "Level/Canvas/Hud/CatchBadge");
    const Json* flash = test::DumpedNode(scene, "Level/Canvas/Hud/CatchFlash");
    ASSERT_TRUE(badge && flash);
    EXPECT_GT(badge->at("scale")[0].get<float>(), 0.5f) << "shown";
    const Json* edge = DumpedComponent(*flash, "Image");
    ASSERT_TRUE(edge);
    EXPECT_GT(edge->at("color")[3].get<float>(), 0.0f) << "the edges are lit";
    const Json* rect = DumpedComponent(*badge, "RectTransform");
    ASSERT_TRUE(rect);
    EXPECT_GT(rect->at("anchoredPosition")[1].get<float>(), 0.0f) << "over the guard, in the screen's upper half";
}

// The standing guard shot first: the patrolling one sees the body (-20), stands searching
// with its cone growing, walks its tracking route, sees the player stepping out again and
// catches him.
TEST(SandboxEndToEnd, AGuardThatFindsItsDeadTeammateSearchesAndCatchesThePlayer) {
    const std::string searching = testing::TempDir() + "/e2e_searching_" + std::to_string(::getpid()) + ".json";
    const std::string caught = testing::TempDir() + "/e2e_caught_" + std::to_string(::getpid()) + ".json";
    ASSERT_EQ(PlaySandbox("caught_sandbox.json", "--frames 120 --dump " + searching).exitCode, 0);
    GameRun run = PlaySandbox("caught_sandbox.json", "--seconds 12 --dump " + caught);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const Json& s = run.summary;
    EXPECT_EQ(s.value("outcome", ""), "lost") << s.dump();
    EXPECT_EQ(s.value("player_state", ""), "Surrender");
    EXPECT_EQ(s.value("shots", -1), 1);
    EXPECT_EQ(s.value("enemies_left", -1), 1) << "the patrolling guard lives";
    EXPECT_EQ(s.value("score", -1), 10 + 100 - 20 + 4 * 50) << "a shot, a kill, the alert and four bullets left";

    auto guard = [](const Json& dump, const char* name) -> const Json* {
        const Json* node = DumpedNode(dump, std::string("Guards/") + name);
        return node ? DumpedComponent(*node, "EnemyController") : nullptr;
    };
    auto radius = [](const Json& dump, const char* name) {
        const Json* eye = DumpedNode(dump, std::string("Guards/") + name + "/ViewCone/Eye");
        const Json* fov = eye ? DumpedComponent(*eye, "FieldOfView") : nullptr;
        return fov ? fov->value("viewRadius", -1.0f) : -1.0f;
    };
    const Json early = ReadJson(searching);
    const Json late = ReadJson(caught);
    std::remove(searching.c_str());
    std::remove(caught.c_str());
    const Json* standing = guard(late, "StandingGuard");
    const Json* patrol = guard(early, "PatrolGuard");
    const Json* catcher = guard(late, "PatrolGuard");
    ASSERT_TRUE(standing && patrol && catcher);
    EXPECT_EQ(standing->value("state", -1), static_cast<int>(EnemyState::Dead));
    EXPECT_FALSE(standing->value("isTracking", true));
    EXPECT_EQ(patrol->value("state", -1), static_cast<int>(EnemyState::IdleCombat)) << "stands searching";
    EXPECT_TRUE(patrol->value("isTracking", false));
    EXPECT_GT(radius(early, "PatrolGuard"), 9.5f) << "its cone grows while it searches";
    EXPECT_EQ(catcher->value("state", -1), static_cast<int>(EnemyState::CatchingPlayer));
    EXPECT_TRUE(catcher->value("isTracking", false));
    EXPECT_GT(radius(late, "PatrolGuard"), radius(early, "PatrolGuard"));
    EXPECT_FLOAT_EQ(radius(late, "StandingGuard"), 8) << "a dead guard's cone stays as it was";
    const Json* cone = DumpedNode(late, "Guards/StandingGuard/ViewCone");
    ASSERT_NE(cone, nullptr);
    EXPECT_FALSE(cone->value("active", true)) << "a dead guard's cone is hidden";
    int routes = 0;
    for (const Json* node : DumpedNodes(late))
        routes += node->value("path", "") == "Level/Positions/Routes/Positions" ||
                  node->value("path", "") == "Level/Positions/Routes/TrackingPositions";
    EXPECT_EQ(routes, 2) << "the dead guard's two route containers are gone, the living guard's stay";
}

// A shot at the bystander behind the low wall, to the left: the bullet ends in the body, the
// level loses the penalty (shown over the bystander), the bystander falls and meets no second
// bullet, and both guards stand.
TEST(SandboxEndToEnd, AShotAtTheBystanderCostsThePenaltyAndFellsThem) {
    const std::string dump = testing::TempDir() + "/e2e_bystander_" + std::to_string(::getpid()) + ".json";
    GameRun run = PlaySandbox("bystander_sandbox.json", "--frames 130 --dump " + dump);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const Json& s = run.summary;
    EXPECT_EQ(s.value("shots", -1), 1) << s.dump();
    EXPECT_EQ(s.value("score", -1), 10 - 100) << "the shot's points and the bystander's penalty";
    EXPECT_EQ(s.value("enemies_left", -1), 2);
    EXPECT_EQ(s.value("outcome", ""), "none");

    const Json scene = ReadJson(dump);
    std::remove(dump.c_str());
    const Json* bystander = DumpedNode(scene, "Bystander");
    ASSERT_NE(bystander, nullptr);
    const Json* body = DumpedComponent(*bystander, "CapsuleCollider");
    ASSERT_NE(body, nullptr) << "a body a bullet meets";
    EXPECT_TRUE(body->value("isTrigger", false));
    EXPECT_FALSE(body->value("enabled", true)) << "hit once only";
    const Json& q = (*bystander)["rotation"];  // x, y, z, w
    const float upright = 1 - 2 * (q[0].get<float>() * q[0].get<float>() + q[2].get<float>() * q[2].get<float>());
    EXPECT_LT(upright, 0.5f) << "fallen: " << q.dump();
    bool penaltyShown = false;
    for (const Json* node : DumpedNodes(scene)) {
        const Json* text = node->value("path", "") == "NegativeText/Text" ? DumpedComponent(*node, "Text") : nullptr;
        penaltyShown = penaltyShown || (text && text->value("text", "") == "-100 !!");
    }
    EXPECT_TRUE(penaltyShown);
}

// Every character the profile can select clears the sandbox with the same two aimed shots,
// whichever zone (head or body) its bullets count.
class SandboxWonBy : public ::testing::TestWithParam<Character> {};

TEST_P(SandboxWonBy, TwoAimedShots) {
    const Character& character = GetParam();
    GameRun run = PlaySandbox("win_sandbox.json", "--seconds 12", &character);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    ASSERT_TRUE(run.summary.is_object()) << run.out;
    const Json& s = run.summary;
    EXPECT_EQ(s.value("outcome", ""), "won") << character.name << ": " << s.dump();
    EXPECT_EQ(s.value("shots", -1), 2);
    EXPECT_EQ(s.value("enemies_left", -1), 0);
    EXPECT_EQ(s.value("score", -1), 370) << character.name << ": 220 in play and three bullets left at 50";
}

INSTANTIATE_TEST_SUITE_P(EveryCharacter, SandboxWonBy,
                         ::testing::Values(Character{"Rio", 0}, Character{"Eva", 1}, Character{"Caden", 2},
                                           Character{"James", 3}, Character{"Draconia", 4}, Character{"Bowi", 5},
                                           Character{"Thomas", 6}),
                         [](const ::testing::TestParamInfo<Character>& testCase) { return testCase.param.name; });

// Down, a drag out of cover and the release all within two frames: the shot flies the
// flicked direction rather than spending a bullet on an empty path.
TEST(SandboxEndToEnd, AFlickFiresABulletThatFlies) {
    const std::string dump = testing::TempDir() + "/e2e_flick_" + std::to_string(::getpid()) + ".json";
    GameRun run = PlaySandbox("flick_sandbox.json", "--frames 16 --dump " + dump);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.summary.value("shots", -1), 1) << run.summary.dump();
    const Json flight = ReadJson(dump);
    std::remove(dump.c_str());
    const Json* bullet = nullptr;
    for (const Json* node : DumpedNodes(flight))
        if (DumpedComponent(*node, "ProjectileController")) bullet = node;
    ASSERT_NE(bullet, nullptr) << "a projectile is in the air";
    const Json& path = (*DumpedComponent(*bullet, "ProjectileController"))["pathPositions"];
    ASSERT_GE(path.size(), 2u);
    EXPECT_GT(path[1][2].get<float>(), path[0][2].get<float>() + 5) << "flicked up the screen: ahead";
    EXPECT_GT((*bullet)["worldPosition"][2].get<float>(), path[0][2].get<float>() + 0.1f) << "it has left the muzzle";
}

// Both shots at the standing guard: the first takes it down, the second passes over the body
// lying where it stood, so the level is not won; the HUD counts bullets and targets left.
TEST(SandboxEndToEnd, AFallenGuardCountsOnceAndTheHudShowsWhatIsLeft) {
    const std::string dump = testing::TempDir() + "/e2e_twice_" + std::to_string(::getpid()) + ".json";
    GameRun run = PlaySandbox("same_guard_twice_sandbox.json", "--seconds 6 --dump " + dump);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const Json& s = run.summary;
    EXPECT_EQ(s.value("shots", -1), 2);
    EXPECT_EQ(s.value("enemies_left", -1), 1) << s.dump();
    EXPECT_EQ(s.value("outcome", ""), "none");
    EXPECT_EQ(s.value("position_index", -1), 0);

    const Json scene = ReadJson(dump);
    std::remove(dump.c_str());
    const Json* fallen = DumpedNode(scene, "Guards/StandingGuard/Hips/Spine/Chest/Head");
    const Json* standing = DumpedNode(scene, "Guards/PatrolGuard/Hips/Spine/Chest/Head");
    ASSERT_TRUE(fallen && standing);
    EXPECT_LT((*fallen)["worldPosition"][1].get<float>(), 0.5f) << "the ragdoll lies on the ground";
    EXPECT_GT((*standing)["worldPosition"][1].get<float>(), 1.5f) << "the other guard stands";
    for (const auto& [path, shown] : {std::pair{"Level/Canvas/Hud/BulletCount", "3"}, {"Level/Canvas/Hud/EnemyCount", "1"}}) {
        const Json* counter = DumpedNode(scene, path);
        ASSERT_NE(counter, nullptr) << path;
        const Json* text = DumpedComponent(*counter, "Text");
        ASSERT_NE(text, nullptr) << path;
        EXPECT_EQ(text->value("text", ""), shown) << path;
    }
}

// The HUD scales with the screen: the same hand motion on a screen twice the size, in pixels
// twice as long, aims exactly as on the phone the level was laid out for: out to 0.8 base
// radii, back to exactly 0.5 and released there fires nothing on either.
TEST(SandboxEndToEnd, TheSameHandMotionAimsTheSameOnABiggerScreen) {
    const std::string doubled = testing::TempDir() + "/e2e_doubled_" + std::to_string(::getpid()) + ".json";
    Json script = ReadJson(kScripts + "short_drag_sandbox.json");
    ASSERT_TRUE(script.is_array());
    for (Json& event : script) {
        event["x"] = event["x"].get<float>() * 2;
        event["y"] = event["y"].get<float>() * 2;
    }
    std::ofstream(doubled) << script.dump();
    GameRun phone = PlaySandbox("short_drag_sandbox.json", "--seconds 3");
    GameRun tablet = PlaySandbox(doubled, "--seconds 3 --size 1080x1920");
    std::remove(doubled.c_str());
    ASSERT_EQ(phone.exitCode, 0) << phone.out;
    ASSERT_EQ(tablet.exitCode, 0) << tablet.out;
    for (const GameRun* run : {&phone, &tablet}) {
        EXPECT_EQ(run->summary.value("shots", -1), 0) << run->summary.dump();
        EXPECT_EQ(run->summary.value("player_state", ""), "Cover");
    }
}

// Out to 0.8 base radii, back to exactly the minimum of 0.5, released there.
TEST(SandboxEndToEnd, AReleaseAtExactlyTheMinimumInputStepsBackWithoutFiring) {
    GameRun held = PlaySandbox("short_drag_sandbox.json", "--frames 55");
    ASSERT_EQ(held.exitCode, 0) << held.out;
    EXPECT_EQ(held.summary.value("player_state", ""), "Pick") << "a drag at the minimum does not step back";

    GameRun run = PlaySandbox("short_drag_sandbox.json", "--seconds 3");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const Json& s = run.summary;
    EXPECT_EQ(s.value("shots", -1), 0) << s.dump();
    EXPECT_EQ(s.value("remaining_bullets", -1), 5);
    EXPECT_EQ(s.value("player_state", ""), "Cover");
    EXPECT_EQ(s.value("outcome", ""), "none");
}

TEST(SandboxEndToEnd, TheDumpShowsThePreviewWhileAimingAndTheBulletFlyingItsPoints) {
    const std::string aiming = testing::TempDir() + "/e2e_aiming_" + std::to_string(::getpid()) + ".json";
    const std::string flying = testing::TempDir() + "/e2e_flying_" + std::to_string(::getpid()) + ".json";
    // The first shot is released at frame 121; the bullet is in the air a few frames later.
    ASSERT_EQ(PlaySandbox("win_sandbox.json", "--frames 115 --dump " + aiming).exitCode, 0);
    ASSERT_EQ(PlaySandbox("win_sandbox.json", "--frames 125 --dump " + flying).exitCode, 0);

    const Json preview = ReadJson(aiming);
    const Json* line = DumpedNode(preview, "Rio/Trajectory");
    ASSERT_NE(line, nullptr);
    const Json* renderer = DumpedComponent(*line, "LineRenderer");
    ASSERT_NE(renderer, nullptr);
    const Json& points = (*renderer)["positions"];
    ASSERT_GE(points.size(), 2u) << renderer->dump();
    EXPECT_GT(points.back()[2].get<float>(), points.front()[2].get<float>() + 5) << "the preview reaches out ahead";

    const Json flight = ReadJson(flying);
    const Json* bullet = nullptr;
    for (const Json* node : DumpedNodes(flight))
        if (DumpedComponent(*node, "ProjectileController")) bullet = node;
    ASSERT_NE(bullet, nullptr) << "a projectile is in the air";
    const Json* controller = DumpedComponent(*bullet, "ProjectileController");
    const Json& path = (*controller)["pathPositions"];
    ASSERT_EQ(path.size(), points.size()) << "the bullet flies the preview's points";
    for (std::size_t i = 0; i < path.size(); ++i) {
        EXPECT_NEAR(path[i][0].get<float>(), points[i][0].get<float>(), 1e-3f) << i;
        EXPECT_NEAR(path[i][2].get<float>(), points[i][2].get<float>(), 1e-3f) << i;
        EXPECT_NEAR(path[i][1].get<float>(), path[0][1].get<float>(), 1e-4f) << "flattened to one height";
    }
    // Part way along the first segment, on it.
    const float x = (*bullet)["worldPosition"][0].get<float>();
    const float z = (*bullet)["worldPosition"][2].get<float>();
    const float x0 = path[0][0].get<float>(), z0 = path[0][2].get<float>();
    const float x1 = path[1][0].get<float>(), z1 = path[1][2].get<float>();
    const float along = (z - z0) / (z1 - z0);
    EXPECT_GT(along, 0.05f) << "it has left the muzzle";
    EXPECT_LT(along, 0.95f) << "and not yet reached the preview's end";
    EXPECT_NEAR(x, x0 + (x1 - x0) * along, 1e-2f) << "on the previewed line";
    std::remove(aiming.c_str());
    std::remove(flying.c_str());
}


// With reflective shots, an aim at the middle of the mirror's face bounces there and comes
// back into the play area: nothing behind the mirror catches the line first.
TEST(SandboxEndToEnd, AReflectiveAimAtTheMirrorsMiddleBounces) {
    const std::string tag = std::to_string(::getpid()) + "_" + testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::filesystem::path assets = std::filesystem::path(testing::TempDir()) / ("e2e_reflective_assets_" + tag);
    const std::string dump = testing::TempDir() + "/e2e_reflective_" + tag + ".json";
    std::filesystem::remove_all(assets);
    std::filesystem::copy(std::filesystem::path(HARROWMARK_TEST_DIR) / ".." / "assets", assets, std::filesystem::copy_options::recursive);
    const std::filesystem::path settings = assets / "settings" / "player_aim_trajectory.json";
    Json trajectory = ReadJson(settings.string());
    ASSERT_TRUE(trajectory.is_object());
    trajectory["type"] = 2;  // reflective
    std::ofstream(settings) << trajectory.dump(2);

    GameRun run = PlaySandbox("reflective_mirror_middle_sandbox.json",
                              "--frames 40 --assets " + assets.string() + " --dump " + dump);
    std::filesystem::remove_all(assets);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const Json scene = ReadJson(dump);
    std::remove(dump.c_str());
    const Json* line = DumpedNode(scene, "Rio/Trajectory");
    ASSERT_NE(line, nullptr);
    const Json* renderer = DumpedComponent(*line, "LineRenderer");
    ASSERT_NE(renderer, nullptr);
    const Json& points = (*renderer)["positions"];
    ASSERT_GE(points.size(), 3u) << "a bounce: " << renderer->dump();
    // The mirror's face is at x 4.85 and runs from z 4 to 14.
    EXPECT_NEAR(points[1][0].get<float>(), 4.85f, 0.05f) << renderer->dump();
    EXPECT_GT(points[1][2].get<float>(), 7.5f) << "above the part that always bounced";
    EXPECT_LT(points[1][2].get<float>(), 11.0f);
    EXPECT_LT(points[2][0].get<float>(), points[1][0].get<float>()) << "back into the play area";
}


// A profile whose selected name is none of the level's characters (edited by hand; a name
// that fails its check reads as "") still gets a character: the first-run default, Rio,
// plays and wins, and one line says so.
class SandboxWithUnknownSelection : public ::testing::TestWithParam<Character> {};

TEST_P(SandboxWithUnknownSelection, PlaysTheDefaultCharacter) {
    const Character& character = GetParam();
    GameRun run = PlaySandbox("win_sandbox.json", "--seconds 12", &character);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.summary.value("outcome", ""), "won") << run.summary.dump();
    EXPECT_EQ(run.summary.value("shots", -1), 2);
    const std::string line = "Selected character '" + character.name + "' is not in this level: playing Rio";
    const std::size_t first = run.out.find(line);
    ASSERT_NE(first, std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(line, first + 1), std::string::npos) << "said once";
}

INSTANTIATE_TEST_SUITE_P(NamesNoCharacter, SandboxWithUnknownSelection,
                         ::testing::Values(Character{"Bob", 9}, Character{"rio", 0}, Character{"", 0}),
                         [](const ::testing::TestParamInfo<Character>& testCase) {
                             return testCase.param.name.empty() ? std::string("Empty") : "Named_" + testCase.param.name;
                         });

// A win is settled in the profile the game leaves behind: the sandbox, listed as level 1 of
// a fixture build list, won with 370 points is two stars (two from 250, three from 400) and
// 2 gold; level 2 opens.
TEST(SandboxEndToEnd, AWinSavesTheStarsTheReachedLevelAndTheGold) {
    const std::string profile = TestProfilePath();
    std::remove(profile.c_str());
    const SandboxAsLevelOne assets;
    GameRun run = RunSandbox("win_sandbox.json", "--seconds 12", profile, assets.Start());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const Json& s = run.summary;
    EXPECT_EQ(s.value("outcome", ""), "won") << s.dump();
    EXPECT_EQ(s.value("stars", -1), 2);
    EXPECT_EQ(s.value("gold_reward", -1), 2);
    EXPECT_EQ(s.value("next_level_offered", true), false) << "the sandbox is the last level of that list";

    ZorvikPlayerPrefs::SetKeys(LoadProfileKeys(DefaultProfileKeysPath()));
    std::unique_ptr<PreferenceStore> store = PreferenceStore::Open(profile);
    ZorvikPlayerPrefs::SetStore(store.get());
    EXPECT_EQ(PlayerPrefsContoller::GetLevelStars(1), 2);
    EXPECT_EQ(PlayerPrefsContoller::GetReachedLevel(), 2);
    EXPECT_EQ(ZorvikPlayerPrefs::GetInt(PlayerPrefsKeys::GoldCoins), 22) << "20 to start with, 2 won";
    EXPECT_EQ(ZorvikPlayerPrefs::GetInt(PlayerPrefsKeys::PlayedGames), 1);
    ZorvikPlayerPrefs::SetStore(nullptr);
    store.reset();
    std::remove(profile.c_str());
}

// Five shots that hit nothing: the last bullet loses the level three seconds later, with
// no stars and no gold; the end panel's retry starts it again.
TEST(SandboxEndToEnd, MissingWithEveryBulletLosesTheLevelAndRetryPlaysItAgain) {
    GameRun run = PlaySandbox("miss_every_bullet_sandbox.json", "--frames 700");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const Json& s = run.summary;
    EXPECT_EQ(s.value("outcome", ""), "lost") << s.dump();
    EXPECT_EQ(s.value("shots", -1), 5);
    EXPECT_EQ(s.value("remaining_bullets", -1), 0);
    EXPECT_EQ(s.value("stars", -1), 0);
    EXPECT_EQ(s.value("gold_reward", -1), 0);

    // The end panel's retry, tapped by its path, plays the level again from the start.
    GameRun again = PlaySandbox("lose_then_restart_sandbox.json", "--frames 620");
    ASSERT_EQ(again.exitCode, 0) << again.out;
    EXPECT_EQ(again.summary.value("outcome", ""), "none") << again.summary.dump();
    EXPECT_EQ(again.summary.value("remaining_bullets", -1), 5);
    EXPECT_EQ(again.summary.value("shots", -1), 0);
}

// The HUD's buttons pressed by node path: pause, then resume from the pause panel.
TEST(SandboxEndToEnd, AScriptPausesAndResumesByTappingTheHudsButtons) {
    const std::string script = testing::TempDir() + "/e2e_pause_" + std::to_string(::getpid()) + ".json";
    std::ofstream(script) << R"([{"frame": 20, "type": "tap", "node": "Level/Canvas/Hud/Pause"},
                                 {"frame": 60, "type": "tap", "node": "Level/Canvas/Hud/PauseMenuPanel/Resume"}])";
    GameRun paused = PlaySandbox(script, "--frames 50");
    GameRun resumed = PlaySandbox(script, "--frames 90");
    std::remove(script.c_str());
    ASSERT_EQ(paused.exitCode, 0) << paused.out;
    ASSERT_EQ(resumed.exitCode, 0) << resumed.out;
    EXPECT_EQ(paused.summary.value("paused", false), true) << paused.summary.dump();
    EXPECT_EQ(resumed.summary.value("paused", true), false) << resumed.summary.dump();
}

}  // namespace
}  // namespace hm
