// The character browser: the line and its cards, the select button's lock and price,
// browsing, buying with gold or gems, and back leaving the selection alone.
#include <gtest/gtest.h>

#include "menu/menu_test_scene.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "profile/zorvik_player_prefs.hpp"

namespace hm {
namespace {

using testing::MenuTest;
using Keys = PlayerPrefsKeys;

// Each test follows one order: KnownPlayer() first, then any stored values the test needs, then
// StartMenu(), because the menu reads those values as it starts. Handlers are called directly,
// without clicks, and change the menu's state at once, while the slides and scalings need frames:
// Settle() lets them finish, Frames(n) stops partway.
class CharacterBrowser : public MenuTest {
protected:
    std::string MessageText() const { return Find("Canvas/Message/Text")->GetComponent<ui::Text>()->text; }
    // Steps are relative, so the result equals index only when the browser opens at character 0,
    // as it does for a player who still has Rio selected. No frame passes between the clicks, so
    // this also relies on a click being accepted while the previous slide is still running.
    void OpenBrowserAt(int index) {
        menu().OnCharacterBtnClick();
        for (int i = 0; i < index; ++i) menu().OnNextCharacterClicked();
        Settle();
    }
};

TEST_F(CharacterBrowser, AFreshPlayerSeesRioInTheMiddleWithNoLockOrPrice) {
    KnownPlayer();
    StartMenu();
    Settle();
    OpenBrowserAt(0);
    EXPECT_EQ(menu().charactersSettings.currentIndex, 0);
    EXPECT_FLOAT_EQ(ScaleOf("Canvas/Select/Lock_image"), 0);
    EXPECT_FLOAT_EQ(ScaleOf("Canvas/Select/PriceText"), 0);
    // Previous is scaled to 0 at index 0 because there is nothing before Rio; Next stays at 1.
    EXPECT_FLOAT_EQ(ScaleOf("Canvas/Previous"), 0);
    EXPECT_FLOAT_EQ(ScaleOf("Canvas/Next"), 1);
}

TEST_F(CharacterBrowser, NextToEvaShowsHerGoldPriceAndTheMessageSaysWhatIsMissing) {
    KnownPlayer();
    StartMenu();
    Settle();
    menu().OnCharacterBtnClick();
    Settle();
    menu().OnNextCharacterClicked();
    // Five frames stop inside the price's shrink, change, grow sequence, so a scale below 1 proves
    // the old text is shrunk away before the new one appears.
    Frames(5);
    EXPECT_LT(ScaleOf("Canvas/Select/PriceText"), 1) << "the price shrinks first";
    Settle();
    EXPECT_FLOAT_EQ(ScaleOf("Canvas/Select/Lock_image"), 1);
    EXPECT_FLOAT_EQ(ScaleOf("Canvas/Select/PriceText"), 1);
    EXPECT_EQ(Find("Canvas/Select/PriceText")->GetComponent<ui::Text>()->text, "200");
    EXPECT_TRUE(Find("Canvas/GoldIcon")->activeSelf());
    EXPECT_FALSE(Find("Canvas/GemIcon")->activeSelf());
    EXPECT_FLOAT_EQ(Find("Characters/Eva")->position().x, 0);
    // Neighbours stand 5 units apart in the line and 400 apart among the cards. With index 1 in
    // the middle, Rio is at (0 - 1) * 5 = -5 and his card at (0 - 1) * 400 = -400.
    EXPECT_FLOAT_EQ(Find("Characters/Rio")->position().x, -5);
    EXPECT_FLOAT_EQ(LocalPosition("Canvas/Cards/Rio").x, -400);

    // Browsing has its own click sound, so the voices are cleared here; otherwise the check for
    // silence below could pick up the earlier click.
    StopAllVoices();
    menu().OnSelectClicked();
    Settle();
    EXPECT_EQ(MessageText(), "You Don't Have Enough Gold.");
    // The message is shared by refusal and purchase. Its buy button is scaled to 0 when the
    // balance falls short and to 1 when the purchase can go ahead.
    EXPECT_FLOAT_EQ(ScaleOf("Canvas/Message/msg_buy_button"), 0);
    EXPECT_FLOAT_EQ(ScaleOf("Canvas/Message"), 1);
    EXPECT_EQ(menu().currentMenu, CurrentMenu::Character);
    EXPECT_FALSE(Playing("click")) << "opening the message makes no sound";
}

// The neighbours' cards reach past the screen's sides: at rest only the middle card shows,
// and a browse cross-fades the two cards as they slide. A card's own translucency is kept.
TEST_F(CharacterBrowser, OnlyTheMiddleCardShowsAndABrowseCrossFadesTheTwo) {
    KnownPlayer();
    MainMenuManager& shown = StartMenu();
    auto* rio = Find("Canvas/Cards/Rio")->AddComponent<ui::Image>();
    // Half alpha tells two behaviours apart: a fade that writes absolute values would leave the
    // card at 1 in the middle, while one that scales the card's own alpha returns to 0.5.
    rio->color.a = 0.5f;  // a translucent card
    auto* eva = Find("Canvas/Cards/Eva")->AddComponent<ui::Image>();
    // A text instead of an image, so the fade is checked on both kinds of graphic.
    auto* cadenName = Find("Canvas/Cards/Caden")->AddComponent<ui::Text>();
    Settle();
    OpenBrowserAt(0);
    EXPECT_FLOAT_EQ(rio->color.a, 0.5f) << "in the middle, as the scene made it";
    EXPECT_FLOAT_EQ(eva->color.a, 0);
    EXPECT_FLOAT_EQ(cadenName->color.a, 0);

    shown.OnNextCharacterClicked();
    // Eight frames land mid-slide, where both cards must be partly visible. Rio's upper bound is
    // his own 0.5, Eva's is 1. Caden is moving from two cards away to one, so he stays at 0.
    Frames(8);
    EXPECT_GT(rio->color.a, 0) << "sliding out";
    EXPECT_LT(rio->color.a, 0.5f);
    EXPECT_GT(eva->color.a, 0) << "sliding in";
    EXPECT_LT(eva->color.a, 1);
    EXPECT_FLOAT_EQ(cadenName->color.a, 0) << "still a whole card away";
    Settle();
    EXPECT_FLOAT_EQ(rio->color.a, 0);
    EXPECT_FLOAT_EQ(eva->color.a, 1);

    shown.OnPreviousCharacterClicked();
    Settle();
    EXPECT_FLOAT_EQ(rio->color.a, 0.5f) << "back in the middle, its own translucency again";
    EXPECT_FLOAT_EQ(eva->color.a, 0);
}

TEST_F(CharacterBrowser, With200GoldEvaIsBoughtSelectedAndTheMenuReturns) {
    KnownPlayer();
    // Exactly Eva's price: a balance equal to the price must be enough, and the purchase leaves
    // 200 - 200 = 0.
    ZorvikPlayerPrefs::SetInt(Keys::GoldCoins, 200);
    StartMenu();
    Settle();
    OpenBrowserAt(1);
    menu().OnSelectClicked();
    Settle();
    EXPECT_EQ(MessageText(), "Do You Want To Buy Eva");
    EXPECT_FLOAT_EQ(ScaleOf("Canvas/Message/msg_buy_button"), 1);

    StopAllVoices();
    menu().OnBuyCharacterConfirm();
    // Checked before any frame runs, so the sound has to start inside the confirm call itself.
    EXPECT_TRUE(Playing("coin")) << "the buy sound";
    Settle();
    EXPECT_EQ(ZorvikPlayerPrefs::GetInt(Keys::GoldCoins), 0);
    EXPECT_TRUE(PlayerPrefsContoller::Instance->OwnedPlayer("Eva"));
    // Buying also selects. Name and id are stored separately and must agree: "Eva" is index 1 in
    // the line.
    EXPECT_EQ(PlayerPrefsContoller::GetSelectedCharacterName(), "Eva");
    EXPECT_EQ(PlayerPrefsContoller::GetSelectedCharacterId(), 1);
    EXPECT_EQ(menu().currentMenu, CurrentMenu::Main);
    EXPECT_FLOAT_EQ(LocalPosition("Main Camera").y, 1) << "lowered again";
    EXPECT_FLOAT_EQ(ScaleOf("Canvas/Message"), 0);
    EXPECT_FALSE(Find("Canvas/DropShadow")->activeSelf());
    EXPECT_EQ(Find("Canvas/Gold")->GetComponent<ui::Text>()->text, "0");
}

TEST_F(CharacterBrowser, BowiIsPricedInGemsAndAConfirmWithoutThemChangesNothing) {
    KnownPlayer();
    StartMenu();
    Settle();
    OpenBrowserAt(5);
    EXPECT_EQ(menu().charactersSettings.characters[5].name, "Bowi");
    EXPECT_TRUE(Find("Canvas/GemIcon")->activeSelf());
    EXPECT_EQ(Find("Canvas/Select/PriceText")->GetComponent<ui::Text>()->text, "120");
    menu().OnSelectClicked();
    Settle();
    EXPECT_EQ(MessageText(), "You Don't Have Enough Gems.");
    // The confirm handler is called although the balance is short, so it has to check the balance
    // itself and not rely on the message having hidden its buy button. The 3 gems must survive.
    menu().OnBuyCharacterConfirm();
    Settle();
    EXPECT_EQ(ZorvikPlayerPrefs::GetInt(Keys::GemCoins), 3);
    EXPECT_FALSE(PlayerPrefsContoller::Instance->OwnedPlayer("Bowi"));
    EXPECT_FLOAT_EQ(ScaleOf("Canvas/Message"), 1) << "the message stays open";
}

TEST_F(CharacterBrowser, BrowsingToTheEndAndBackLeavesTheSelectionAlone) {
    KnownPlayer();
    StartMenu();
    Settle();
    OpenBrowserAt(6);
    EXPECT_FLOAT_EQ(Find("Characters/Thomas")->position().x, 0);
    EXPECT_FLOAT_EQ(ScaleOf("Canvas/Next"), 0) << "the last character";
    EXPECT_FLOAT_EQ(ScaleOf("Canvas/Previous"), 1);
    StopAllVoices();
    menu().OnNextCharacterClicked();
    EXPECT_EQ(menu().charactersSettings.currentIndex, 6) << "next at the end does nothing";
    EXPECT_FALSE(Playing("click"));

    menu().OnBackClicked();
    Settle();
    EXPECT_EQ(menu().currentMenu, CurrentMenu::Main);
    // Browsing moves currentIndex without storing anything, so back has to return the index to the
    // stored selection, Rio at 0. Thomas, at index 6, then rests at 6 * 5 = 30.
    EXPECT_EQ(menu().charactersSettings.currentIndex, 0);
    EXPECT_FLOAT_EQ(Find("Characters/Rio")->position().x, 0) << "the line slides back to Rio";
    EXPECT_FLOAT_EQ(Find("Characters/Thomas")->position().x, 30);
    EXPECT_EQ(PlayerPrefsContoller::GetSelectedCharacterName(), "Rio");
    menu().OnPreviousCharacterClicked();
    EXPECT_EQ(menu().charactersSettings.currentIndex, 0) << "previous at the first does nothing";
}

// Back to Rio before Eva's price has grown back: the price must not reappear over Rio.
TEST_F(CharacterBrowser, AQuickBrowseBackToAnOwnedCharacterHidesThePrice) {
    KnownPlayer();
    StartMenu();
    Settle();
    OpenBrowserAt(1);  // Eva, her price shown
    menu().OnNextCharacterClicked();  // Caden's price: shrink, change, grow
    // Four frames leave Caden's price sequence unfinished. The two clicks that follow go from
    // index 2 to 0, and any pending grow step must not run after Rio has hidden the price.
    Frames(4);
    menu().OnPreviousCharacterClicked();
    menu().OnPreviousCharacterClicked();  // Rio, owned
    Settle();
    EXPECT_FLOAT_EQ(ScaleOf("Canvas/Select/PriceText"), 0);
    EXPECT_FLOAT_EQ(ScaleOf("Canvas/Select/Lock_image"), 0);
}

TEST_F(CharacterBrowser, SelectingAnOwnedCharacterStoresItAndReturns) {
    KnownPlayer();
    // Ownership is stored as an integer under the character's name followed by "Owned"; 1 means
    // owned, so select skips the purchase message.
    ZorvikPlayerPrefs::SetInt("JamesOwned", 1);
    StartMenu();
    Settle();
    OpenBrowserAt(3);
    menu().OnSelectClicked();
    Settle();
    EXPECT_EQ(menu().currentMenu, CurrentMenu::Main);
    EXPECT_EQ(PlayerPrefsContoller::GetSelectedCharacterName(), "James");
    EXPECT_EQ(PlayerPrefsContoller::GetSelectedCharacterId(), 3);
    EXPECT_FALSE(Find("Canvas/DropShadow")->activeSelf()) << "no message";
}

TEST_F(CharacterBrowser, AStoredIdOutsideTheLineShowsTheFirstCharacter) {
    KnownPlayer();
    // The line has indices 0 to 6, so 42 must be caught before it is used as an index. There is no
    // Settle() in this test: the line has to be in place as soon as the menu has started.
    ZorvikPlayerPrefs::SetInt(PlayerPrefsContoller::kSelectedCharacterId, 42);
    StartMenu();
    EXPECT_EQ(menu().charactersSettings.currentIndex, 0);
    EXPECT_FLOAT_EQ(Find("Characters/Rio")->position().x, 0);
}

}  // namespace
}  // namespace hm
