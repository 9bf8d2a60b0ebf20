// The character browser: the line of characters 5 units apart with an info card each, the
// select button's lock and price, selecting, and buying with gold or gems.
#include <string>

#include "menu/main_menu_manager.hpp"
#include "platform/assets/method_registry.hpp"
#include "platform/core/scene.hpp"
#include "platform/tween/tweens.hpp"
#include "player/player_controller.hpp"
#include "profile/player_prefs_contoller.hpp"
#include "services/audio_manager.hpp"

namespace hm {

// The browser works from one index, the middle character: every slot of the line, the info card
// positions, the arrows, the lock and the price are derived from it. Next and previous move that
// index by one and let RefreshCharactersPositions animate everything to match. Opening the browser
// remembers the index; going back restores it, while selecting or buying keeps the new one and
// stores it in the profile. Buying runs through the modal message: OnSelectClicked fills it, and
// OnBuyCharacterConfirm reads the middle character again when the player agrees.
HM_REGISTER_METHOD(MainMenuManager, OnCharacterBtnClick)
HM_REGISTER_METHOD(MainMenuManager, OnNextCharacterClicked)
HM_REGISTER_METHOD(MainMenuManager, OnPreviousCharacterClicked)
HM_REGISTER_METHOD(MainMenuManager, OnSelectClicked)
HM_REGISTER_METHOD(MainMenuManager, OnBuyCharacterConfirm)
HM_REGISTER_METHOD(MainMenuManager, OnCloseBuyCharacterMessageClicked)

namespace {

using Axis = MenuSlides::Axis;

// Slot x is (index - middle) * spacing, so the middle character stands at x 0. With character 2 in
// the middle, character 0 stands at -10 and its card at -800.
constexpr float kCharacterSpacing = 5;  // world units between two characters
constexpr float kCardSpacing = 400;     // overlay units between two info cards
constexpr float kBrowseButtonsIn = 152;
constexpr float kBrowseButtonScaleSeconds = 0.2f;
constexpr float kCameraLiftSeconds = 0.3f;

// A missing parent gives null, and TextOf passes null through, so the two can be chained without a
// check in between.
Node* ChildOf(const Ref<Node>& parent, std::string_view name) { return parent ? parent->FindChild(name) : nullptr; }

ui::Text* TextOf(Node* node) { return node ? node->GetComponent<ui::Text>() : nullptr; }

}  // namespace

// --- the models on display -----------------------------------------------------------------

void MainMenuManager::ShowCharactersAsModels() {
    // The line shows the characters the levels play. Their level controllers would pick one
    // character and remove the others, so the scene keeps them switched off and the menu
    // takes the controllers away before it switches them on.
    for (const CharactersSettings::Character& character : charactersSettings.characters) {
        Node* model = character.transform.Get();
        // A character without a model is skipped but keeps its place in the list, because the
        // position in the list is the stored character id.
        if (!model) continue;
        for (PlayerController* controller : model->GetComponents<PlayerController>()) scene().Destroy(controller);
        model->SetActive(true);
    }
}

// --- the line --------------------------------------------------------------------------------

std::string MainMenuManager::MiddleCharacterName() const {
    const auto& line = charactersSettings.characters;
    const int i = charactersSettings.currentIndex;
    // An index outside the line, or an empty line, gives an empty name; OnSelectClicked and
    // OnBuyCharacterConfirm stop on it.
    if (i < 0 || i >= static_cast<int>(line.size())) return {};
    return line[static_cast<std::size_t>(i)].name;
}

// Places the line at once, without tweens, around the stored character and makes it the middle
// one. The lock, price and arrows are left as they are; RefreshCharactersPositions handles those.
void MainMenuManager::DisplaySelectedCharacter() {
    const int count = static_cast<int>(charactersSettings.characters.size());
    int selected = PlayerPrefsContoller::GetSelectedCharacterId();
    // A stored id outside the line (edited by hand, or read as 0 after a failed check) shows
    // the first character rather than an empty middle.
    if (selected < 0 || selected >= count) selected = 0;
    charactersSettings.currentIndex = selected;
    for (int j = 0; j < count; ++j) {
        const float offset = static_cast<float>(j - selected);
        if (Node* model = charactersSettings.characters[static_cast<std::size_t>(j)].transform.Get()) {
            Vector3 p = model->position();
            // Only x is laid out; the height and depth set in the scene are kept.
            model->SetPosition({offset * kCharacterSpacing, p.y, p.z});
        }
        // The card list may be shorter than the line, so characters beyond its end simply have no
        // card.
        if (j < static_cast<int>(uiComponents.infoCards.size()))
            if (Node* card = uiComponents.infoCards[static_cast<std::size_t>(j)].Get()) {
                Vector3 p = card->localPosition();
                card->SetLocalPosition({offset * kCardSpacing, p.y, p.z});
            }
    }
}

// Call this after each change of currentIndex. It glides models and cards to their new slots, then
// brings the lock, price and arrows in line with the new middle character.
void MainMenuManager::RefreshCharactersPositions() {
    const int count = static_cast<int>(charactersSettings.characters.size());
    const int middle = charactersSettings.currentIndex;
    for (int j = 0; j < count; ++j) {
        const float offset = static_cast<float>(j - middle);
        if (Node* model = charactersSettings.characters[static_cast<std::size_t>(j)].transform.Get())
            Tweens::MoveX(*model, offset * kCharacterSpacing, charactersSettings.transitionSpeed);
        if (j < static_cast<int>(uiComponents.infoCards.size()))
            if (Node* card = uiComponents.infoCards[static_cast<std::size_t>(j)].Get())
                Tweens::LocalMoveX(*card, offset * kCardSpacing, uiComponents.cardTransitionsSpeed);
    }

    const std::string name = MiddleCharacterName();
    const float t = uiComponents.transitionSpeed;
    Node* lock = ChildOf(uiComponents.btnSelect, "Lock_image");
    Node* price = ChildOf(uiComponents.btnSelect, "PriceText");
    // A quick second browse replaces the price change still running: left to finish, it
    // would grow the last character's price back over an owned one.
    priceChange_.Kill();
    const PlayerPrefsContoller* profile = PlayerPrefsContoller::Instance.Get();
    // Without a profile the character counts as not owned, so the lock shows with the price "0".
    if (profile && profile->OwnedPlayer(name)) {
        slides_.Scale(lock, 0, t * 0.5f);
        slides_.Scale(price, 0, t * 0.5f);
    } else {
        slides_.Scale(lock, 1, t);
        if (price) {
            // The sequence below drives the price's scale itself, so a scale still running in
            // slides_ must stop first or the two would compete.
            slides_.StopScale(price);
            Sequence sequence = Tweens::NewSequence();
            // A price already at scale 0 skips the shrink and grows straight away. With t at 0.3,
            // a visible price takes 0.15 s to shrink and 0.15 s to grow back.
            if (price->localScale().x != 0.0f) sequence.Append(Tweens::Scale(*price, 0, t * 0.5f));
            const std::string shownPrice = profile ? profile->PriceOfPlayer(name) : "0";
            // The callback runs after this method has returned, so the name and price are captured
            // by value. Text and currency icon change while the price is at scale 0, which hides
            // the swap.
            sequence.AppendCallback(*this, [this, price, name, shownPrice] {
                const bool gold = PlayerPrefsContoller::IsCharacterUseGoldCurrency(name);
                if (Node* icon = uiComponents.goldPriceImage.Get()) icon->SetActive(gold);
                if (Node* icon = uiComponents.gemPriceImage.Get()) icon->SetActive(!gold);
                if (ui::Text* text = TextOf(price)) text->text = shownPrice;
            });
            sequence.Append(Tweens::Scale(*price, 1, t * 0.5f));
            // Kept so that the next browse can kill it.
            priceChange_ = sequence;
        }
    }
    CheckBrowseButtons();
}

void MainMenuManager::CheckBrowseButtons() {
    // The size is cast before subtracting: an empty line gives -1 instead of wrapping round as an
    // unsigned value.
    const int last = static_cast<int>(charactersSettings.characters.size()) - 1;
    const int i = charactersSettings.currentIndex;
    if (i < last) {
        // With four characters, index 0 shows only next, 1 and 2 show both arrows, and 3 shows
        // only previous.
        slides_.Scale(uiComponents.btnPrevious.Get(), i > 0 ? 1.0f : 0.0f, kBrowseButtonScaleSeconds);
        slides_.Scale(uiComponents.btnNext.Get(), 1, kBrowseButtonScaleSeconds);
    } else {
        slides_.Scale(uiComponents.btnPrevious.Get(), 1, kBrowseButtonScaleSeconds);
        slides_.Scale(uiComponents.btnNext.Get(), 0, kBrowseButtonScaleSeconds);
    }
}

// --- opening and closing the browser -----------------------------------------------------------

void MainMenuManager::OnCharacterBtnClick() {
    // BackFromCharacterMenu returns to this index, so it must be saved before any browsing.
    charactersSettings.oldIndex = charactersSettings.currentIndex;
    HideMainMenu();
    DisplayCharacterMenu();
    LiftCamera(true);
    const PlayerPrefsContoller* profile = PlayerPrefsContoller::Instance.Get();
    // DisplayCharacterMenu does not touch the lock or price, so for an owned character they are
    // cleared here.
    if (profile && profile->OwnedPlayer(MiddleCharacterName())) {
        slides_.SetScale(ChildOf(uiComponents.btnSelect, "Lock_image"), 0);
        slides_.SetScale(ChildOf(uiComponents.btnSelect, "PriceText"), 0);
    }
    PlayMenuClick();
}

void MainMenuManager::DisplayCharacterMenu() {
    const float t = uiComponents.transitionSpeed;
    slides_.Slide(uiComponents.btnBack.Get(), Axis::X, kBackButtonIn, t);
    for (Node* button : {uiComponents.btnPrevious.Get(), uiComponents.btnSelect.Get(), uiComponents.btnNext.Get()})
        slides_.Slide(button, Axis::Y, kBrowseButtonsIn, t);
    CheckBrowseButtons();
    // The shorter of the two lists sets the limit, so neither is read past its end.
    const std::size_t cards = std::min(charactersSettings.characters.size(), uiComponents.infoCards.size());
    for (std::size_t j = 0; j < cards; ++j) slides_.Scale(uiComponents.infoCards[j].Get(), 1, uiComponents.cardScaleSpeed);
    currentMenu = CurrentMenu::Character;
}

void MainMenuManager::HideCharacterMenu() {
    const float t = uiComponents.transitionSpeed;
    // Offsets count from the rest position, so 0 sends a part back to where it was hidden.
    slides_.Slide(uiComponents.btnBack.Get(), Axis::X, 0, t);
    for (Node* button : {uiComponents.btnPrevious.Get(), uiComponents.btnSelect.Get(), uiComponents.btnNext.Get()})
        slides_.Slide(button, Axis::Y, 0, t);
    CheckBrowseButtons();
    const std::size_t cards = std::min(charactersSettings.characters.size(), uiComponents.infoCards.size());
    for (std::size_t j = 0; j < cards; ++j) slides_.Scale(uiComponents.infoCards[j].Get(), 0, uiComponents.cardScaleSpeed);
}

void MainMenuManager::LiftCamera(bool up) {
    slides_.Slide(cameraMovement.camera.Get(), Axis::Y, up ? cameraMovement.characterMenuYMovement : 0,
                  kCameraLiftSeconds, Ease::InOutQuart);
}

// The exit after selecting or buying: currentIndex stays, so the chosen character remains in the
// middle.
void MainMenuManager::LeaveCharacterMenu() {
    DisplayMainMenu();
    HideCharacterMenu();
    LiftCamera(false);
}

void MainMenuManager::BackFromCharacterMenu() {
    DisplayMainMenu();
    HideCharacterMenu();
    // The index must be restored before the refresh, which reads it to slide the line back. The
    // refresh also corrects the arrows, which HideCharacterMenu has just set for the abandoned
    // character.
    charactersSettings.currentIndex = charactersSettings.oldIndex;
    RefreshCharactersPositions();
    LiftCamera(false);
}

// --- browsing -----------------------------------------------------------------------------------

void MainMenuManager::OnNextCharacterClicked() {
    // On an empty line this compares 0 with -1 and returns, so the index never leaves the line.
    if (charactersSettings.currentIndex >= static_cast<int>(charactersSettings.characters.size()) - 1) return;
    ++charactersSettings.currentIndex;
    RefreshCharactersPositions();
    PlayMenuClick();
}

void MainMenuManager::OnPreviousCharacterClicked() {
    if (charactersSettings.currentIndex <= 0) return;
    --charactersSettings.currentIndex;
    RefreshCharactersPositions();
    PlayMenuClick();
}

// --- selecting and buying ------------------------------------------------------------------------

void MainMenuManager::OnSelectClicked() {
    const std::string name = MiddleCharacterName();
    const PlayerPrefsContoller* profile = PlayerPrefsContoller::Instance.Get();
    if (name.empty() || !profile) return;
    // An owned character is selected at once, without the message; the index is stored along with
    // the name because DisplaySelectedCharacter starts from the stored id.
    if (profile->OwnedPlayer(name)) {
        LeaveCharacterMenu();
        PlayerPrefsContoller::SetSelectCharacter(name, charactersSettings.currentIndex);
        PlayMenuClick();
        return;
    }
    Node* confirm = ChildOf(uiComponents.message, "msg_buy_button");
    ui::Text* text = TextOf(ChildOf(uiComponents.message, "Text"));
    if (profile->CanBuy(name)) {
        // One message serves both cases: the buy button is scaled to 1 when the character can be
        // bought and to 0 when it cannot, leaving just the explanation.
        slides_.SetScale(confirm, 1);
        if (text) text->text = "Do You Want To Buy " + name;
    } else {
        slides_.SetScale(confirm, 0);
        if (text)
            text->text = std::string("You Don't Have Enough ") +
                         (PlayerPrefsContoller::IsCharacterUseGoldCurrency(name) ? "Gold." : "Gems.");
    }
    OpenModal(uiComponents.message.Get(), kModalAlpha);
}

void MainMenuManager::OnBuyCharacterConfirm() {
    const std::string name = MiddleCharacterName();
    // The purchase itself happens inside this condition. If it is refused, nothing else runs and
    // the message stays open.
    if (name.empty() || !PlayerPrefsContoller::ConfirmCharacterBuying(name)) return;
    LeaveCharacterMenu();
    CloseModal(uiComponents.message.Get());
    // Refreshed after the purchase, so the labels show the balance that is left.
    UpdateUiTexts();
    PlayerPrefsContoller::SetSelectCharacter(name, charactersSettings.currentIndex);
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlayCharacterBuyed();
}

void MainMenuManager::OnCloseBuyCharacterMessageClicked() { CloseModal(uiComponents.message.Get()); }

}  // namespace hm
