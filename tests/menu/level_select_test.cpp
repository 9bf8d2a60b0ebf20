// The environments and their level grids: progress labels, the forest's star lock, locks,
// stars and the sparkling next level, DevMode, and grids built once per menu.
#include <gtest/gtest.h>

#include "menu/menu_test_scene.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/shine_highlight.hpp"
#include "platform/ui/text.hpp"
#include "profile/zorvik_player_prefs.hpp"

namespace hm {
namespace {

using testing::MenuTest;
using Keys = PlayerPrefsKeys;

// Checks how a stored profile turns into environment labels and level buttons. A test writes the
// highest level reached and the stars, starts the menu, opens a grid through Play and an
// environment, and reads each button's state from the scene. The order matters, because a grid
// keeps the state it was built with while the menu lives. One level counter runs through both
// environments: 1 to 15 belong to the port and 16 to 30 to the forest.
class LevelSelect : public MenuTest {
protected:
    // What a player sees on one level button.
    struct Shown {
        bool open;
        bool lockShown;
        int stars;
        bool highlighted;
    };
    Shown ButtonState(const std::string& list, int k) const {
        const Node* button = Find("Canvas/" + list + "/L" + std::to_string(k));
        // A star count of -1 tells a missing button from a real one without stars.
        if (!button) return {false, false, -1, false};
        int stars = 0;
        // Each enabled image adds 1 and each disabled one 0, so the sum is the number of lit
        // stars.
        for (const ui::Image* image : button->FindChild("Stars")->GetComponentsInChildren<ui::Image>()) stars += image->enabled();
        // Not every button needs a highlight; one without it counts as not sparkling.
        const auto* shine = button->GetComponent<ui::ShineHighlight>();
        return {button->GetComponent<ui::Button>()->interactable, button->FindChild("Locked")->activeSelf(), stars,
                shine && shine->isPlaying()};
    }
    std::string TextAt(const std::string& path) const {
        const Node* node = Find(path);
        const auto* text = node ? node->GetComponent<ui::Text>() : nullptr;
        // The marker keeps a wrong path or a node without text apart from a text that is empty.
        return text ? text->text : "<none>";
    }
    // A profile that has reached level `reached`, with these stars on levels 1, 2, ...
    void Reached(int reached, std::initializer_list<int> stars = {}) {
        KnownPlayer();
        // Despite its name this key also counts the forest's levels: 17 means the port is finished
        // and the forest's second level is open.
        ZorvikPlayerPrefs::SetInt(Keys::ThePortMaxLevel, reached);
        int level = 1;
        // The list is read from level 1 upwards; levels beyond its end are not written here.
        for (int s : stars) ZorvikPlayerPrefs::SetInt(PlayerPrefsContoller::LevelStarsKey(level++), s);
    }
    void OpenGrid(int environment) {
        menu().OnPlayClicked();
        // The environments must have come into view before one of them is clicked.
        Settle();
        menu().OnEnvironementClicked(environment);
        Settle();
    }
};

TEST_F(LevelSelect, AFreshProfileOpensOnlyTheFirstPortLevelAndItSparkles) {
    Reached(1);
    StartMenu();
    // The port shows the level reached, up to 15, and the forest what goes beyond 15, never below
    // 0. Level 1 therefore gives 1/15 and 0/15.
    EXPECT_EQ(TextAt("Environments/ThePort/UI/Button/Progress"), "1/15");
    EXPECT_EQ(TextAt("Environments/TheForest/UI/Button/Progress"), "0/15");
    OpenGrid(0);
    const Shown first = ButtonState("PortLevels", 0);
    EXPECT_TRUE(first.open && !first.lockShown && first.highlighted);
    for (int k = 1; k < 15; ++k) {
        const Shown s = ButtonState("PortLevels", k);
        EXPECT_TRUE(!s.open && s.lockShown && !s.highlighted) << "port button " << k;
    }
    menu().OnBackClicked();
    Settle();
    OpenGrid(1);
    for (int k = 0; k < 15; ++k) EXPECT_FALSE(ButtonState("ForestLevels", k).open) << "forest button " << k << " is level " << 16 + k;
}

TEST_F(LevelSelect, TheForestsLevelsContinueWhereThePortsStop) {
    Reached(17);
    StartMenu();
    EXPECT_EQ(TextAt("Environments/ThePort/UI/Button/Progress"), "15/15");
    // 17 - 15 = 2.
    EXPECT_EQ(TextAt("Environments/TheForest/UI/Button/Progress"), "2/15");
    OpenGrid(0);
    for (int k = 0; k < 15; ++k) {
        const Shown s = ButtonState("PortLevels", k);
        EXPECT_TRUE(s.open && !s.highlighted) << "port button " << k;
    }
    menu().OnBackClicked();
    Settle();
    OpenGrid(1);
    EXPECT_TRUE(ButtonState("ForestLevels", 0).open && !ButtonState("ForestLevels", 0).highlighted);
    // The buttons count from 0, so button 1 of the forest is level 16 + 1 = 17, the one reached.
    // It alone sparkles; the levels before it are open and plain.
    EXPECT_TRUE(ButtonState("ForestLevels", 1).open && ButtonState("ForestLevels", 1).highlighted);
    for (int k = 2; k < 15; ++k) EXPECT_TRUE(ButtonState("ForestLevels", k).lockShown) << "forest button " << k;
}

TEST_F(LevelSelect, PastBothEnvironmentsTheForestReadsFull) {
    Reached(31);
    StartMenu();
    EXPECT_EQ(TextAt("Environments/ThePort/UI/Button/Progress"), "15/15");
    // 31 lies one past the last level, and 31 - 15 = 16 is capped at 15.
    EXPECT_EQ(TextAt("Environments/TheForest/UI/Button/Progress"), "15/15");
}

TEST_F(LevelSelect, ALevelsStarsEnableThatManyOfItsStarImages) {
    Reached(4, {3, 0, 1});
    StartMenu();
    OpenGrid(0);
    EXPECT_EQ(ButtonState("PortLevels", 0).stars, 3);
    EXPECT_EQ(ButtonState("PortLevels", 1).stars, 0);
    EXPECT_EQ(ButtonState("PortLevels", 2).stars, 1);
    // Button 4 is level 5, one above the level reached.
    EXPECT_EQ(ButtonState("PortLevels", 4).stars, 0) << "a locked level shows none";
}

TEST_F(LevelSelect, DevModeOpensEveryLevelButOnlyTheNextOneSparkles) {
    Reached(3, {2, 1});
    StartMenu({.devMode = true});
    OpenGrid(0);
    for (int k = 0; k < 15; ++k) {
        const Shown s = ButtonState("PortLevels", k);
        EXPECT_TRUE(s.open && !s.lockShown) << "port button " << k;
        // Button 2 is level 3, the one the profile has reached. DevMode opens the others but does
        // not move the highlight.
        EXPECT_EQ(s.highlighted, k == 2) << "port button " << k;
    }
    EXPECT_EQ(ButtonState("PortLevels", 0).stars, 2);
    // The two levels set above bring three stars, far from the 45 that open the forest otherwise.
    EXPECT_EQ(TextAt("Environments/TheForest/UI/Button/name"), "Play") << "the forest is open too";
}

TEST_F(LevelSelect, TheCommandLinesDevFlagOverridesTheScene) {
    Reached(1);
    // Set before the menu starts, whose own setting says false; the flag must win.
    MainMenuManager::SetDevModeFromCommandLine(true);
    StartMenu({.devMode = false});
    EXPECT_TRUE(menu().DevMode);
    // The flag belongs to the class and not to one menu, so it is put back for later tests in this
    // process. The check above is an EXPECT, so a failure still gets here.
    MainMenuManager::SetDevModeFromCommandLine(false);
}

TEST_F(LevelSelect, AGridIsBuiltOnceAndReturnsToTheSameShownPlace) {
    Reached(1);
    StartMenu();
    OpenGrid(0);
    const float shownY = LocalPosition("Canvas/PortLevels").y;
    EXPECT_FLOAT_EQ(shownY, 0);
    // The pointer is kept across hiding and showing: the grid slides out of view and back, and its
    // nodes stay alive.
    Node* first = Find("Canvas/PortLevels/L0");
    ui::ShineHighlight* shine = first->GetComponent<ui::ShineHighlight>();
    ASSERT_NE(shine, nullptr);
    // Built again, a second highlight (or a restarted one) would show; the profile change
    // would open the second level.
    ZorvikPlayerPrefs::SetInt(Keys::ThePortMaxLevel, 2);
    Frames(20);
    menu().OnBackClicked();
    Settle();
    // Hidden means moved down to -706, not destroyed.
    EXPECT_FLOAT_EQ(LocalPosition("Canvas/PortLevels").y, -706);
    menu().OnEnvironementClicked(0);
    Settle();
    EXPECT_FLOAT_EQ(LocalPosition("Canvas/PortLevels").y, shownY);
    EXPECT_EQ(first->GetComponents<ui::ShineHighlight>().size(), 1u);
    EXPECT_FALSE(ButtonState("PortLevels", 1).open) << "not rebuilt while the menu lives";
}

// One row of the star lock test: the total of stars in the profile and whether the forest must
// then be open.
struct ForestLockCase {
    int stars;
    bool open;
};

// Joins the level helpers with the star rows, so each row runs on a fixture of its own.
class ForestLock : public LevelSelect, public ::testing::WithParamInterface<ForestLockCase> {};

TEST_P(ForestLock, OpensAtTheRequiredStars) {
    const ForestLockCase c = GetParam();
    KnownPlayer();
    // 15 levels of three stars each, and the remainder on the 16th.
    ZorvikPlayerPrefs::SetInt(Keys::ThePortMaxLevel, 16);
    // Each level takes what the ones before it have left, held between 0 and 3. For 44 stars,
    // levels 1 to 14 get 3 each, level 15 gets 44 - 42 = 2, and level 16 gets 0 because 44 - 45 is
    // negative.
    for (int level = 1; level <= 16; ++level)
        ZorvikPlayerPrefs::SetInt(PlayerPrefsContoller::LevelStarsKey(level), std::min(3, std::max(0, c.stars - 3 * (level - 1))));
    // Makes sure the spread adds up to the wanted total before the lock is judged by it.
    ASSERT_EQ(PlayerPrefsContoller::GetCurrentStars(), c.stars);
    StartMenu();
    EXPECT_EQ(TextAt("Environments/TheForest/UI/Button/Stars"), std::to_string(c.stars));
    EXPECT_EQ(Find("Environments/TheForest/UI/Button")->GetComponent<ui::Button>()->interactable, c.open);
    EXPECT_EQ(TextAt("Environments/TheForest/UI/Button/name"), c.open ? "Play" : "Locked");
    EXPECT_EQ(Find("Environments/TheForest/UI/Locked")->activeSelf(), !c.open);
    EXPECT_EQ(Find("Environments/TheForest/UI/Button/Required")->activeSelf(), !c.open);
    // The model's collider follows the lock as the button does, so both ways in open together.
    EXPECT_EQ(Find("Environments/TheForest/Model")->GetComponent<BoxCollider>()->enabled(), c.open);
    const auto& materials = Find("Environments/TheForest/Model")->GetComponent<MeshRenderer>()->materials;
    if (c.open) {
        // An ASSERT, since the two lines below index both entries.
        ASSERT_EQ(materials.size(), 2u);
        EXPECT_EQ(materials[0].Get(), Material::Load("Materials/Common"));
        EXPECT_EQ(materials[1].Get(), Material::Load("Materials/water"));
    } else {
        EXPECT_EQ(materials.size(), 1u) << "keeps its locked look";
    }
}

// 44 and 45 lie on either side of the limit: one star short stays locked, and the exact number
// opens.
INSTANTIATE_TEST_SUITE_P(Stars, ForestLock, ::testing::Values(ForestLockCase{44, false}, ForestLockCase{45, true}));

TEST_F(LevelSelect, ALevelButtonLoadsItsLevel) {
    Reached(1);
    StartMenu();
    OpenGrid(0);
    StopAllVoices();
    menu().OnLevelClicked(1);
    EXPECT_TRUE(Playing("click"));
    // The load is only requested at this point; no frame runs afterwards that would carry it out.
    EXPECT_TRUE(SceneManager::HasPendingLoad());
}

TEST_F(LevelSelect, AnUnknownEnvironmentOnlyClicks) {
    Reached(1);
    StartMenu();
    menu().OnPlayClicked();
    Settle();
    StopAllVoices();
    // 0 is the port and 1 the forest, so 2 is the first index with no environment behind it. The
    // menu must stay where it is.
    menu().OnEnvironementClicked(2);
    EXPECT_EQ(menu().currentMenu, CurrentMenu::Environement);
    EXPECT_TRUE(Playing("click"));
}

}  // namespace
}  // namespace hm
