// Each level holds one player node per character: the one the profile selected stays and
// becomes the level's player, the others leave the scene.
#include <gtest/gtest.h>

#include <memory>

#include "platform/app/engine.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/store/preference_store.hpp"
#include "support/installed_profile.hpp"
#include "player/player_controller.hpp"
#include "profile/player_prefs_contoller.hpp"
#include "profile/profile_keys.hpp"
#include "profile/zorvik_player_prefs.hpp"

namespace hm {
namespace {

class PlayerSelectionTest : public ::testing::Test {
protected:
    void TearDown() override {
        SceneManager::Shutdown();
    }

    Scene* Load(const char* text) {
        SceneLoadResult r = LoadSceneText(text, "selection.json");
        EXPECT_TRUE(r.scene) << r.error;
        Scene* scene = SceneManager::Activate(std::move(r.scene));
        engine_.Frame(1.0f / 60);
        return scene;
    }

    testing::InstalledProfile profile_;
    Engine engine_;
};

TEST_F(PlayerSelectionTest, OnlyTheSelectedCharacterStaysAndBecomesThePlayer) {
    PlayerPrefsContoller::SetSelectCharacter("Eva", 1);
    LogCapture log;
    Scene* scene = Load(R"({"nodes": [
      {"name": "Rio", "components": [{"component": "PlayerController"}]},
      {"name": "Eva", "components": [{"component": "PlayerController"}]},
      {"name": "eva", "components": [{"component": "PlayerController"}]}]})");
    EXPECT_EQ(scene->Find("Rio"), nullptr);
    EXPECT_EQ(scene->Find("eva"), nullptr);  // the names compare case by case
    ASSERT_TRUE(PlayerController::Instance);
    EXPECT_EQ(&PlayerController::Instance->node(), scene->Find("Eva"));
    int mentions = 0;
    for (const std::string& line : log.Lines()) mentions += line.find("Eva") != std::string::npos;
    EXPECT_GE(mentions, 6);  // the selected name is logged twice by each of the three
}

TEST_F(PlayerSelectionTest, TheDesignersFlagSkipsTheProfile) {
    PlayerPrefsContoller::SetSelectCharacter("Eva", 1);
    Scene* scene = Load(R"({"nodes": [
      {"name": "Dummy", "components": [{"component": "PlayerController", "imISelected": true}]}]})");
    ASSERT_TRUE(PlayerController::Instance);
    EXPECT_EQ(&PlayerController::Instance->node(), scene->Find("Dummy"));
}

// A selected name edited into the profile reaches the log shortened and escaped: it can
// neither flood the log nor start a forged line of its own.
TEST_F(PlayerSelectionTest, AHostileSelectedNameIsShortenedAndEscapedInTheLog) {
    const std::string hostile = std::string(1 << 20, 'x') + "\nerror: forged\x1b[2J";
    PlayerPrefsContoller::SetSelectCharacter(hostile, 1);
    LogCapture log;
    Load(R"({"nodes": [{"name": "Rio", "components": [{"component": "PlayerController"}]}]})");
    ASSERT_TRUE(PlayerController::Instance);
    ASSERT_FALSE(log.Lines().empty());
    for (const std::string& line : log.Lines()) {
        EXPECT_LT(line.size(), 300u);
        EXPECT_EQ(line.find_first_of("\n\x1b"), std::string::npos) << line;
    }
    EXPECT_TRUE(log.Contains(std::to_string(hostile.size()) + " bytes")) << log.Joined().substr(0, 500);
}

}  // namespace
}  // namespace hm
