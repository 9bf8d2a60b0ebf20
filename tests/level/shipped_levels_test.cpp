// Every level the build list names must pass the level checker, and `--validate` tells a
// designer the same from the command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "enemy/people_controller.hpp"
#include "level_tools/level_validator.hpp"
#include "platform/app/shell.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/assets/json_fields.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/layers.hpp"
#include "platform/physics/capsule_collider.hpp"

namespace hm {
namespace {

struct ShippedLevel {
    std::string file;         // "scenes/levels/port_01.json"
    std::string environment;  // "port", "forest", or empty for a scene of no environment
};

// The levels in assets/scenes/index.json: every entry from build index 1 on (0 is the main
// menu), written as a file name or as {"file": ..., "environment": ...}.
std::vector<ShippedLevel> ShippedLevels() {
    ReadContext ctx;
    std::optional<Json> index = AssetDatabase::ReadJsonFile("scenes/index.json", ctx);
    EXPECT_TRUE(index && index->is_object()) << ctx.error;
    std::vector<ShippedLevel> levels;
    if (!index || !index->is_object()) return levels;
    for (auto it = index->begin(); it != index->end(); ++it) {
        if (it.key() == "0") continue;
        if (it->is_string()) {
            levels.push_back({"scenes/" + it->get<std::string>(), ""});
        } else if (it->is_object() && it->contains("file") && (*it)["file"].is_string()) {
            const Json& environment = it->value("environment", Json(""));
            levels.push_back({"scenes/" + (*it)["file"].get<std::string>(),
                              environment.is_string() ? environment.get<std::string>() : "?"});
        } else {
            ADD_FAILURE() << "scenes/index.json entry " << it.key() << " names no scene file";
        }
    }
    return levels;
}

// Whether the level file instances its environment's prefab among its top nodes.
bool UsesEnvironment(const std::string& file, const std::string& environment) {
    ReadContext ctx;
    std::optional<Json> scene = AssetDatabase::ReadJsonFile(file, ctx);
    if (!scene || !scene->contains("nodes") || !(*scene)["nodes"].is_array()) return false;
    const std::string prefab = "prefabs/" + environment + "/environment.json";
    for (const Json& node : (*scene)["nodes"])
        if (node.is_object() && node.value("prefab", Json("")) == prefab) return true;
    return false;
}

TEST(ShippedLevels, EveryLevelOfTheBuildListPassesTheChecker) {
    const std::vector<ShippedLevel> levels = ShippedLevels();
    EXPECT_FALSE(levels.empty());
    for (const ShippedLevel& level : levels) {
        SceneLoadResult loaded = LoadSceneFile(level.file);
        ASSERT_TRUE(loaded.scene) << loaded.error;
        for (const LevelProblem& p : ValidateLevel(*loaded.scene)) ADD_FAILURE() << p.Line(level.file);
    }
    AssetDatabase::Clear();
}

// Every bystander a player meets, in the levels, the training and the sandbox, has the body a
// bullet meets: an enabled trigger capsule on the Bystander layer.
TEST(ShippedLevels, EveryBystanderHasTheBodyABulletMeets) {
    std::vector<std::string> files{"scenes/sandbox.json"};
    for (const ShippedLevel& level : ShippedLevels()) files.push_back(level.file);
    int bystanders = 0;
    for (const std::string& file : files) {
        SceneLoadResult loaded = LoadSceneFile(file);
        ASSERT_TRUE(loaded.scene) << file << ": " << loaded.error;
        for (const PeopleController* person : loaded.scene->FindObjectsOfType<PeopleController>(true)) {
            ++bystanders;
            const Node& node = person->node();
            const CapsuleCollider* body = node.GetComponent<CapsuleCollider>();
            EXPECT_TRUE(body && body->enabled() && body->isTrigger()) << file << ": " << node.Path() << " has no body";
            EXPECT_EQ(node.layer(), Layers::NameToLayer("Bystander")) << file << ": " << node.Path();
        }
    }
    EXPECT_GT(bystanders, 2) << "the sandbox, the training and the levels place bystanders";
    AssetDatabase::Clear();
}

// A level of the port or the forest is built on its environment, so that its sun, sky and
// ground are those of its place in the menu.
TEST(ShippedLevels, EveryLevelStandsInTheEnvironmentItIsListedIn) {
    for (const ShippedLevel& level : ShippedLevels()) {
        if (level.environment.empty()) continue;
        EXPECT_TRUE(level.environment == "port" || level.environment == "forest")
            << level.file << ": no environment called \"" << level.environment << "\"";
        if (level.file.rfind("scenes/levels/", 0) == 0) {
            EXPECT_TRUE(UsesEnvironment(level.file, level.environment))
                << level.file << ": no instance of prefabs/" << level.environment << "/environment.json";
        }
    }
    AssetDatabase::Clear();
}

class ValidateCommand : public ::testing::Test {
protected:
    void TearDown() override {
        std::filesystem::remove(path_);
        AssetDatabase::Clear();
    }

    // Runs the game's command line and returns what it printed.
    std::string Run(const std::vector<std::string>& args, int& code) {
        ::testing::internal::CaptureStdout();
        code = RunGame(args);
        return ::testing::internal::GetCapturedStdout();
    }

    std::string WriteLevel(const std::string& text) {
        std::ofstream(path_) << text;
        return path_.string();
    }

    // One file per test and process: ctest runs the tests of this suite side by side, and other
    // checkouts may run them at the same time.
    std::filesystem::path path_ = std::filesystem::temp_directory_path() /
                                  (std::string("harrowmark_validate_") + std::to_string(::getpid()) + "_" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
};

TEST_F(ValidateCommand, PrintsOneLinePerProblemAndFails) {
    const std::string broken = WriteLevel(R"({"nodes": [{"name": "Level", "components": [{"component": "GameManager",
        "levelSettings": {"RemainingBullets": 2, "twoStarsScore": 300, "threeStarsScore": 100}}]}]})");
    int code = 0;
    const std::string out = Run({"--validate", "scenes/sandbox.json", broken}, code);
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find("scenes/sandbox.json: ok\n"), std::string::npos) << out;
    EXPECT_NE(out.find(broken + ": node \"Level\" component \"GameManager\" field \"levelSettings.twoStarsScore\": 300 "
                                "is above threeStarsScore 100\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find(broken + ": no player positions\n"), std::string::npos) << out;
}

TEST_F(ValidateCommand, ASoundLevelPassesAndARefusedFileGivesTheLoadersLine) {
    int code = 1;
    std::string out = Run({"--validate", "scenes/sandbox.json"}, code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(out, "scenes/sandbox.json: ok\n");

    const std::string bad = WriteLevel(R"({"nodes": [{"name": "Level", "colour": 1}]})");
    out = Run({"--validate", bad}, code);
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find("node \"Level\" field \"colour\""), std::string::npos) << out;
    out = Run({"--validate", "scenes/no_such_level.json"}, code);
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find("no_such_level.json"), std::string::npos) << out;
}

TEST_F(ValidateCommand, NeedsAFileBeforeTheNextOption) {
    int code = 0;
    ::testing::internal::CaptureStderr();
    Run({"--validate", "--headless"}, code);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2);
    EXPECT_NE(err.find("--validate needs one or more level files"), std::string::npos) << err;
}

}  // namespace
}  // namespace hm
