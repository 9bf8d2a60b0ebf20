// A new player's first launch, played by the game binary: the main menu sends a fresh profile
// to the training level, the script follows the guide's hints (a straight shot, a bounce off
// the mirror, a curve, a silenced shot) to the end-of-training panel while the level is won
// as every level is, and the panel's button leads to the main menu, which from then on is
// where the game starts. The shipped training scene itself: the HUD shows the training's
// stock from the first frame and the guide's animator finds every hint's nodes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "enemy/enemy_controller.hpp"
#include "platform/anim/animator.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/collider.hpp"
#include "platform/ui/text.hpp"
#include "player/player_controller.hpp"
#include "player/player_positions.hpp"
#include "support/game_binary.hpp"
#include "support/hud_level.hpp"

namespace hm {
namespace {

const std::string kScript = std::string(HARROWMARK_TEST_DIR) + "/e2e/fixtures/training_first_run.json";

std::string TestFile(const std::string& what) {
    return ::testing::TempDir() + "/training_" + std::to_string(::getpid()) + "_" + what;
}

bool ActiveIn(const Json& dump, const std::string& path) {
    const Json* node = test::DumpedNode(dump, path);
    return node && node->value("active", false);
}

TEST(TrainingFirstRun, AFreshPlayerIsTrainedOnceAndThenStartsInTheMenu) {
    const std::string profile = TestFile("profile.sqlite");
    const std::string dump = TestFile("training_end.json");
    std::remove(profile.c_str());
    const std::string play = " --headless --seed 7 --input " + kScript;

    // Up to just before the panel's button is tapped: the training and the level are over.
    test::GameRun trained = test::RunGameBinary(play + " --frames 750 --profile " + profile + " --dump " + dump);
    ASSERT_EQ(trained.exitCode, 0) << trained.out;
    EXPECT_EQ(trained.summary.value("scene", ""), "Training") << "the menu sent the fresh profile on";
    EXPECT_EQ(trained.summary.value("shots", -1), 4);
    EXPECT_EQ(trained.summary.value("enemies_left", -1), 0) << "the three guards fell to the four shots";
    EXPECT_EQ(trained.summary.value("outcome", ""), "won") << trained.summary.dump();
    const Json end = test::ReadJsonFile(dump);
    EXPECT_TRUE(ActiveIn(end, "Level/Canvas/EndTrainingPanel"));
    EXPECT_TRUE(ActiveIn(end, "Level/Canvas/DropShadow"));
    EXPECT_FALSE(ActiveIn(end, "Level/Canvas/Guide")) << "the guide is hidden at the end";
    std::remove(dump.c_str());
    std::remove(profile.c_str());

    // The whole script: the panel's button goes to the main menu.
    test::GameRun menu = test::RunGameBinary(play + " --frames 800 --profile " + profile);
    ASSERT_EQ(menu.exitCode, 0) << menu.out;
    EXPECT_EQ(menu.summary.value("scene", ""), "MainMenu") << menu.summary.dump();
    EXPECT_EQ(menu.summary.value("gold", -1), 22) << "the first-run 20 and the training's two";

    // The next launch of the same profile stays in the menu.
    test::GameRun again = test::RunGameBinary(" --headless --frames 5 --profile " + profile);
    ASSERT_EQ(again.exitCode, 0) << again.out;
    EXPECT_EQ(again.summary.value("scene", ""), "MainMenu");
    std::remove(profile.c_str());
}

TEST(TrainingFirstRun, AFreshProfileLaunchedIntoALevelPlaysThatLevel) {
    const std::string profile = TestFile("direct.sqlite");
    std::remove(profile.c_str());
    test::GameRun run = test::RunGameBinary(" --headless --scene 1 --frames 3 --profile " + profile);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    ASSERT_TRUE(SceneManager::LoadIndex());
    const std::optional<std::string> level = SceneManager::ScenePath(1);
    ASSERT_TRUE(level) << "the build list has a level 1";
    const std::string name = test::ReadJsonFile(AssetDatabase::FullPath(*level)).value("name", "");
    ASSERT_FALSE(name.empty()) << *level;
    EXPECT_EQ(run.summary.value("scene", ""), name) << "level 1, not the training";
    std::remove(profile.c_str());
}

class TrainingScene : public testing::HudLevelTest {
protected:
    // The text of the label at this path of the running scene.
    static std::string LabelAt(const std::string& path) {
        const Node* node = SceneManager::GetActiveScene()->Find(path);
        const ui::Text* text = node ? node->GetComponent<ui::Text>() : nullptr;
        return text ? text->text : "<no text at " + path + ">";
    }

};

TEST_F(TrainingScene, TheHudShowsTheTrainingStockAndTheGuideHasEveryHint) {
    LogCapture log;
    ASSERT_EQ(SceneManager::LoadNow(51), "");
    engine_.Frame(1.0f / 60);
    EXPECT_EQ(LabelAt("Level/Canvas/Hud/Trajectory/Reflected/ReflectedCount"), "10");
    EXPECT_EQ(LabelAt("Level/Canvas/Hud/ButtonSilence/button/Image/count"), "5");
    EXPECT_EQ(LabelAt("Level/Canvas/Hud/Slowotion/button/Image/count"), "5");
    EXPECT_FALSE(log.Contains("finds no bone")) << log.Joined();

    Animator* guide = SceneManager::GetActiveScene()->Find("Level/Canvas/Guide")->GetComponent<Animator>();
    ASSERT_NE(guide, nullptr);
    for (const char* hint : {"leave_to_shoot", "switch_bullet_mode", "use_silence_bullet"}) {
        guide->CrossFade(hint, 0);
        EXPECT_EQ(guide->GetCurrentStateName(), hint);
    }
    EXPECT_FALSE(log.Contains("Animator")) << log.Joined();
}

// Read from its file without starting it: every character on the same two positions, the
// first guarded by every guard of the level, a mirror wall for the bouncing shot.
TEST(TrainingLevelLayout, EveryCharacterTheGuardsOfTheFirstPositionAndAMirror) {
    ASSERT_TRUE(SceneManager::LoadIndex());
    std::optional<std::string> file = SceneManager::ScenePath(51);
    ASSERT_TRUE(file);
    EXPECT_FALSE(SceneManager::SceneEnvironment(51)) << "the training is no level of the port's grid";
    std::ifstream in(AssetDatabase::FullPath(*file));
    std::stringstream text;
    text << in.rdbuf();
    SceneLoadResult result = LoadSceneText(text.str(), *file, 51);
    ASSERT_TRUE(result.scene) << result.error;
    const Scene& scene = *result.scene;

    std::vector<std::string> names;
    for (PlayerController* player : scene.FindObjectsOfType<PlayerController>(true)) {
        names.push_back(player->node().name());
        ASSERT_EQ(player->positions.size(), 2u);
        EXPECT_EQ(player->positions[1]->EnemyCount, 0) << "the last position is empty";
        EXPECT_EQ(player->positions[0]->EnemyCount, static_cast<int>(scene.FindObjectsOfType<EnemyController>(true).size()));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Rio", "Eva", "Caden", "James", "Draconia", "Bowi", "Thomas"}));
    EXPECT_GE(scene.FindObjectsOfType<EnemyController>(true).size(), 2u);
    int mirrors = 0;
    for (Collider* collider : scene.FindObjectsOfType<Collider>(true))
        mirrors += collider->node().layer() == Layers::NameToLayer("Reflective");
    EXPECT_GE(mirrors, 1);
}

}  // namespace
}  // namespace hm
