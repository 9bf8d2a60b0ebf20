// The shipped main menu as a designer laid it out: build index 0, DevMode off, every node the
// menu slides or fills, the seven characters shown as models, the environments' tags,
// colliders and locks, level grids made from the level list, and info cards that tell the
// truth about each character's weapon and shot.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "menu/main_menu_manager.hpp"
#include "platform/app/engine.hpp"
#include "platform/app/run_summary.hpp"
#include "platform/app/scene_dump.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/screen.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/store/preference_store.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "player/player_controller.hpp"
#include "player/player_shooting.hpp"
#include "player/player_weapon.hpp"
#include "profile/player_prefs_contoller.hpp"
#include "profile/profile_keys.hpp"
#include "profile/zorvik_player_prefs.hpp"

namespace hm {
namespace {

// Goes through SceneManager's path for build index 0, so the index must be loaded first, as each
// caller does. The text is parsed by LoadSceneText instead of being loaded with
// SceneManager::LoadNow, so the tests see the values as laid out in the file. Returns null when
// index 0 has no path, and a scene that fails to parse also records the loader's error, so callers
// assert on the result before using it.
std::unique_ptr<Scene> ReadMenuFile() {
    std::optional<std::string> file = SceneManager::ScenePath(0);
    if (!file) return nullptr;
    std::ifstream in(AssetDatabase::FullPath(*file));
    std::stringstream text;
    text << in.rdbuf();
    SceneLoadResult result = LoadSceneText(text.str(), *file, 0);
    EXPECT_TRUE(result.scene) << result.error;
    return std::move(result.scene);
}

std::string TextOf(const Node* node) {
    const auto* text = node ? node->GetComponent<ui::Text>() : nullptr;
    return text ? text->text : "<none>";
}

// Checks the wiring the menu code relies on by reference, by child name and by list order, so
// renaming or reordering nodes in the scene file fails here.
TEST(MainMenuScene, IsBuildIndexZeroWithDevModeOffAndEveryPartInPlace) {
    ASSERT_TRUE(SceneManager::LoadIndex());
    EXPECT_EQ(SceneManager::ScenePath(0), "scenes/main_menu.json");
    EXPECT_EQ(SceneManager::SceneEnvironment(1), "port") << "level 1 is the port's first level";
    std::unique_ptr<Scene> scene = ReadMenuFile();
    ASSERT_TRUE(scene);
    const MainMenuManager* menu = scene->FindObjectOfType<MainMenuManager>(true);
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->DevMode);
    const auto& ui = menu->uiComponents;
    // The list holds pointers to the references, so each field is tested in place. The labels
    // below need a loop of their own because they refer to Text components, not nodes.
    for (const Ref<Node>* node : {&ui.btnSettings, &ui.btnShop, &ui.btnCharacter, &ui.btnPlay, &ui.btnShare, &ui.btnBonus,
                                  &ui.btnProgress, &ui.btnBack, &ui.dropShadow, &ui.reviewMessage, &ui.shopPanel,
                                  &ui.progressPanel, &ui.btnSelect, &ui.btnNext, &ui.btnPrevious, &ui.gemPriceImage,
                                  &ui.goldPriceImage, &ui.message, &ui.msgShop, &ui.BonusRewardMessage,
                                  &ui.infoMessagePanel, &ui.settingsPanel})
        EXPECT_TRUE(*node) << "an overlay node is missing";
    for (const Ref<ui::Text>* label : {&ui.GoldCoins, &ui.GemCoins, &ui.invSilenceBullet, &ui.invReflectedBullet,
                                       &ui.invCurvedBullet, &ui.invSlowmotion, &ui.invSuperShoot, &ui.currentStars})
        EXPECT_TRUE(*label) << "a label is missing";
    EXPECT_TRUE(ui.musicSlider && ui.soundsSlider && ui.GameQuality && ui.progressRewardBar);
    // These children are looked up by exact name directly under their parents, so the names are
    // part of what the scene must keep.
    EXPECT_NE(ui.btnSelect->FindChild("Lock_image"), nullptr);
    EXPECT_NE(ui.btnSelect->FindChild("PriceText"), nullptr);
    EXPECT_NE(ui.message->FindChild("msg_buy_button"), nullptr);
    EXPECT_NE(ui.message->FindChild("Text"), nullptr);
    for (const char* child : {"icon", "noConnection", "loading"}) EXPECT_NE(ui.btnBonus->FindChild(child), nullptr) << child;
    EXPECT_FALSE(ui.dropShadow->activeSelf());

    // Order matters as well as content: a character's place in this list is also its id, as with
    // Eva at place 1, which the started-menu tests select with id 1.
    std::vector<std::string> names;
    for (const auto& character : menu->charactersSettings.characters) {
        names.push_back(character.name);
        ASSERT_TRUE(character.transform) << character.name;
        EXPECT_EQ(character.transform->layer(), Layers::NameToLayer("MenuModel")) << character.name;
        EXPECT_NE(character.transform->GetComponent<BoxCollider>(), nullptr) << character.name << " can be turned";
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Rio", "Eva", "Caden", "James", "Draconia", "Bowi", "Thomas"}));
    // Cards and characters are matched by index, so there must be one card for each character; the
    // info card test below reads infoCards[j] for character j.
    EXPECT_EQ(ui.infoCards.size(), names.size());

    const auto& port = menu->levelsSettings.thePort;
    const auto& forest = menu->levelsSettings.theForest;
    ASSERT_TRUE(port.transform && forest.transform);
    EXPECT_TRUE(port.transform->Find("Model")->CompareTag("minimap_port"));
    EXPECT_TRUE(forest.transform->Find("Model")->CompareTag("minimap_forest"));
    // The forest's lock is laid out in the file itself in three places that must agree: the
    // model's collider is off, the Locked overlay is on and the button is not interactable.
    EXPECT_FALSE(forest.transform->Find("Model")->GetComponent<BoxCollider>()->enabled()) << "a locked forest cannot be tapped";
    EXPECT_TRUE(forest.transform->Find("UI/Locked")->activeSelf());
    EXPECT_NE(forest.transform->Find("UI/Button/name"), nullptr);
    EXPECT_FALSE(forest.EnviroenemntButton->interactable);
    EXPECT_EQ(forest.requiredStars_amount, 45);
    // Hiding is done by scale, so the check reads the x scale and not the active flag.
    EXPECT_FLOAT_EQ(port.transform->localScale().x, 0) << "hidden until the environment choice";
}

// The expected weapon and target zone are read from the same settings assets that describe the
// character, so changing a setting without updating its card fails here.
TEST(MainMenuScene, InfoCardsTellEachCharactersWeaponAndShot) {
    ASSERT_TRUE(SceneManager::LoadIndex());
    std::unique_ptr<Scene> scene = ReadMenuFile();
    ASSERT_TRUE(scene);
    const MainMenuManager* menu = scene->FindObjectOfType<MainMenuManager>(true);
    ASSERT_NE(menu, nullptr);
    for (std::size_t j = 0; j < menu->charactersSettings.characters.size(); ++j) {
        const std::string& name = menu->charactersSettings.characters[j].name;
        std::string lower = name;
        // Asset file names are lower case, so "Rio" leads to
        // settings/characters/rio_shooting.json. The cast to unsigned char is needed because
        // tolower is undefined for negative char values.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const auto* shooting = AssetDatabase::Load<PlayerShooting>("settings/characters/" + lower + "_shooting.json");
        const auto* weapon = AssetDatabase::Load<PlayerWeapon>("settings/characters/" + lower + "_weapon.json");
        ASSERT_TRUE(shooting && weapon && !weapon->WeaponsName.empty()) << name;
        const Node* card = menu->uiComponents.infoCards[j].Get();
        ASSERT_NE(card, nullptr) << name;
        EXPECT_EQ(card->name(), name);
        // Only the first weapon name is compared, in capitals as the card prints it, and as a
        // substring so the card may hold other words around it.
        std::string weaponName = weapon->WeaponsName.front();
        for (char& c : weaponName) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_NE(TextOf(card->Find("Weapon")).find(weaponName), std::string::npos) << name;
        const bool bodyHits = shooting->targetPart == EnemyParts::Body;
        // Checked both ways: a card mentions "body" exactly when the character's shots count on
        // the body.
        EXPECT_EQ(TextOf(card->Find("Hits")).find("body") != std::string::npos, bodyHits) << name;
        // Bowi and Thomas cannot fire reflective shots.
        const bool bounces = name != "Bowi" && name != "Thomas";
        // The card states only the exception. For Rio the phrase must be absent, giving true ==
        // true; for Bowi it must be present, giving false == false.
        EXPECT_EQ(TextOf(card->Find("Shots")).find("no bouncing") == std::string::npos, bounces) << name;
    }
}

// Runs the menu live on an in-memory first-run profile with Eva selected, so no profile file is
// read or written.
class MainMenuStarted : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SceneManager::LoadIndex());
        Screen::SetSize(540, 960);
        // Keys and store come before the defaults are written, and the selection before the scene
        // loads, so the menu starts on a complete profile.
        ZorvikPlayerPrefs::SetKeys(BuiltInProfileKeys());
        store_ = PreferenceStore::InMemory();
        ZorvikPlayerPrefs::SetStore(store_.get());
        PlayerPrefsContoller::WriteFirstRunDefaultsIfFresh();
        PlayerPrefsContoller::SetSelectCharacter("Eva", 1);
        // LoadNow returns an error text, which is empty on success.
        ASSERT_EQ(SceneManager::LoadNow(0), "");
        engine_.Frame(1.0f / 60);
    }
    void TearDown() override {
        // The scene goes first, while the preferences still have a store. The pointer is then
        // cleared because the fixture destroys store_ after this, and SetStore was only given a
        // raw pointer.
        SceneManager::Shutdown();
        ZorvikPlayerPrefs::SetStore(nullptr);
    }
    std::unique_ptr<PreferenceStore> store_;
    Engine engine_;
};

TEST_F(MainMenuStarted, ShowsEveryCharacterAsAModelOnTheLine) {
    const MainMenuManager* menu = MainMenuManager::Instance.Get();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(PlayerController::Instance) << "no level player in the menu";
    const auto& line = menu->charactersSettings.characters;
    for (std::size_t j = 0; j < line.size(); ++j) {
        const Node* model = line[j].transform.Get();
        ASSERT_NE(model, nullptr) << line[j].name << " was removed";
        EXPECT_TRUE(model->activeInHierarchy()) << line[j].name;
        EXPECT_EQ(model->GetComponent<PlayerController>(), nullptr) << line[j].name;
        // Characters stand 5 apart, shifted by the selected id 1: Rio at (0 - 1) * 5 = -5, Eva at
        // 0, Caden at 5 and Thomas at 25.
        EXPECT_FLOAT_EQ(model->position().x, (static_cast<float>(j) - 1) * 5) << line[j].name << ": Eva stands in the middle";
    }
}

TEST_F(MainMenuStarted, BuildsAPortButtonForEveryPortLevelOfTheList) {
    const MainMenuManager* menu = MainMenuManager::Instance.Get();
    ASSERT_NE(menu, nullptr);
    // Expected counts come from the level list, so adding a port level to the list needs no change
    // here.
    const std::vector<int> levels = SceneManager::LevelsOfEnvironment("port");
    ASSERT_FALSE(levels.empty());
    const auto& port = menu->levelsSettings.thePort;
    // Must hold before Levels.front() is used below; with the list known not to be empty, it
    // guarantees a first button.
    ASSERT_EQ(port.Levels.size(), levels.size());
    EXPECT_EQ(port.TotalLevelsCount, static_cast<int>(levels.size()));
    EXPECT_EQ(menu->levelsSettings.theForest.TotalLevelsCount,
              static_cast<int>(SceneManager::LevelsOfEnvironment("forest").size()));
    const Node* first = port.Levels.front().Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "Level_" + std::to_string(levels.front()));
    EXPECT_EQ(TextOf(first->Find("Number")), std::to_string(levels.front()));
    // On a fresh profile one level is reached, so a list of 12 port levels would read "1/12".
    EXPECT_EQ(TextOf(port.transform->Find("UI/Button/Progress")), "1/" + std::to_string(levels.size()));

    // Its click loads the level at the end of the frame.
    first->GetComponent<ui::Button>()->Press();
    engine_.Frame(1.0f / 60);
    // A level's number is also its build index, so the same value names the button and identifies
    // the loaded scene.
    EXPECT_EQ(SceneManager::ActiveBuildIndex(), levels.front());
}

TEST_F(MainMenuStarted, TheRunReportTellsTheMenuTheBalancesAndEachLevelButton) {
    MainMenuManager* menu = MainMenuManager::Instance.Get();
    ASSERT_NE(menu, nullptr);
    // The same two steps a player takes: play opens the environment choice, and environment 0 is
    // the port. The frames that follow let the menu arrive at LevelsPort before it is reported.
    menu->OnPlayClicked();
    menu->OnEnvironementClicked(0);
    engine_.RunFrames(60);
    // 61 frames are the one from SetUp plus the 60 just run.
    const Json summary = RunSummary::Build("MainMenu", 61, 1.0);
    EXPECT_EQ(summary["menu"], "LevelsPort");
    // The balances are the first-run defaults, since nothing in this test earns or spends.
    EXPECT_EQ(summary["gold"], 20);
    EXPECT_EQ(summary["gems"], 3);
    const Json dump = DumpScene(*SceneManager::GetActiveScene());
    ASSERT_TRUE(dump.contains("level_buttons"));
    ASSERT_FALSE(dump["level_buttons"].empty());
    const Json& first = dump["level_buttons"][0];
    EXPECT_EQ(first["path"], "Canvas/PortLevels/Level_1");
    // Level 1 on a fresh profile is open, has no stars yet and carries the highlight, which moves
    // on once the level is won.
    EXPECT_EQ(first["locked"], false);
    EXPECT_EQ(first["interactable"], true);
    EXPECT_EQ(first["stars"], 0);
    EXPECT_EQ(first["highlighted"], true) << "the next level to play";
}

}  // namespace
}  // namespace hm
