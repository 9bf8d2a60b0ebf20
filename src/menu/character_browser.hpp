// CharacterBrowser: the main menu's character browser, the helper MainMenuManager hands its
// character handlers to. The line of characters stands 5 units apart with an info card each;
// browsing slides the line and the cards, the select button shows a lock and a price for a
// character not owned, and selecting an owned one (or buying one with gold or gems through the
// buy message) makes it the player's character. It works on the menu's own fields
// (charactersSettings, uiComponents, cameraMovement), which stay the scene's keys.
#pragma once

#include <string>
#include <unordered_map>

#include "platform/tween/tween.hpp"

namespace hm {

class MainMenuManager;
namespace ui {
class Graphic;
}

class CharacterBrowser {
public:
    explicit CharacterBrowser(MainMenuManager& menu) : menu_(menu) {}

    // The line shows the characters the levels play, without their level controllers.
    void ShowCharactersAsModels();
    // The stored character in the middle, the others beside it (no animation).
    void DisplaySelectedCharacter();
    void RefreshCharactersPositions();
    void CheckBrowseButtons();
    // Each info card fades with its distance from the middle: at rest only the middle card
    // shows, so the neighbours' cards, which reach past the screen's sides, show no cut words;
    // a browse cross-fades the two cards as they slide. Run after the frame's tweens.
    void FadeCardsWithDistance();

    void OnCharacterBtnClick();
    void DisplayCharacterMenu();
    void HideCharacterMenu();
    void BackFromCharacterMenu();
    void OnNextCharacterClicked();
    void OnPreviousCharacterClicked();
    void OnSelectClicked();
    void OnBuyCharacterConfirm();
    void OnCloseBuyCharacterMessageClicked();

private:
    // The middle character's name, empty when the line is empty.
    std::string MiddleCharacterName() const;
    // The camera's lift for the browser.
    void LiftCamera(bool up);
    // Both sliding parts of the browser's exit to the main screen.
    void LeaveCharacterMenu();

    MainMenuManager& menu_;
    Tween priceChange_;  // the select button's price shrinking, changing and growing back
    // Each card graphic's own opacity, as the scene gave it, that the fade scales.
    std::unordered_map<const ui::Graphic*, float> cardOpacities_;
};

}  // namespace hm
