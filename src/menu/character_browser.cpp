/*
 * Slides a line of character models and their info cards around a chosen index, and lets the
 * player select or buy the one in the middle. The shared state is charactersSettings.currentIndex:
 * the browse handlers change it, then RefreshCharactersPositions moves the models, the cards, the
 * lock and the price to match. Opening the browser saves the index in oldIndex, and going back
 * restores it. Selecting and buying instead leave the index where it is and store that character
 * as the player's.
 */
#include "menu/character_browser.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "menu/main_menu_manager.hpp"
#include "platform/core/scene.hpp"
#include "platform/tween/tweens.hpp"
#include "platform/ui/graphic.hpp"
#include "player/player_controller.hpp"
#include "profile/player_prefs_contoller.hpp"
#include "services/audio_manager.hpp"

namespace hm {
namespace {

using Axis = MenuSlides::Axis;

constexpr float kCharacterSpacing = 5;  // world units between two characters
constexpr float kCardSpacing = 400;     // overlay units between two info cards
constexpr float kBrowseButtonsIn = 152;
constexpr float kBrowseButtonScaleSeconds = 0.2f;
constexpr float kCameraLiftSeconds = 0.3f;

// Null in gives null out, here and in TextOf, so lookups can be chained and only the final result
// needs a test.
Node* ChildOf(const Ref<Node>& parent, std::string_view name) { return parent ? parent->FindChild(name) : nullptr; }

ui::Text* TextOf(Node* node) { return node ? node->GetComponent<ui::Text>() : nullptr; }

}  // namespace

// --- the models on display -----------------------------------------------------------------

void CharacterBrowser::ShowCharactersAsModels() {
    auto& settings = menu_.charactersSettings;
    // The line shows the characters the levels play. Their level controllers would pick one
    // character and remove the others, so the scene keeps them switched off and the menu
    // takes the controllers away before it switches them on.
    for (const MainMenuManager::CharactersSettings::Character& character : settings.characters) {
        Node* model = character.transform.Get();
        if (!model) continue;
        for (PlayerController* controller : model->GetComponents<PlayerController>()) menu_.scene().Destroy(controller);
        model->SetActive(true);
    }
}

// --- the line --------------------------------------------------------------------------------

std::string CharacterBrowser::MiddleCharacterName() const {
    auto& settings = menu_.charactersSettings;
    const auto& line = settings.characters;
    const int i = settings.currentIndex;
    // An index outside the line gives an empty name, which OnSelectClicked and
    // OnBuyCharacterConfirm take as nothing to act on.
    if (i < 0 || i >= static_cast<int>(line.size())) return {};
    return line[static_cast<std::size_t>(i)].name;
}

// Character j stands j - selected steps from the middle. With 1 selected, models 0, 1 and 2 stand
// at x = -5, 0 and 5, and their cards at -400, 0 and 400. Height and depth stay as they were.
void CharacterBrowser::DisplaySelectedCharacter() {
    auto& overlay = menu_.uiComponents;
    auto& settings = menu_.charactersSettings;
    const int count = static_cast<int>(settings.characters.size());
    int selected = PlayerPrefsContoller::GetSelectedCharacterId();
    // A stored id outside the line (edited by hand, or read as 0 after a failed check) shows
    // the first character rather than an empty middle.
    if (selected < 0 || selected >= count) selected = 0;
    settings.currentIndex = selected;
    for (int j = 0; j < count; ++j) {
        const float offset = static_cast<float>(j - selected);
        if (Node* model = settings.characters[static_cast<std::size_t>(j)].transform.Get()) {
            Vector3 p = model->position();
            model->SetPosition({offset * kCharacterSpacing, p.y, p.z});
        }
        // There may be fewer cards than characters; a model past the last card is placed without
        // one.
        if (j < static_cast<int>(overlay.infoCards.size()))
            if (Node* card = overlay.infoCards[static_cast<std::size_t>(j)].Get()) {
                Vector3 p = card->localPosition();
                card->SetLocalPosition({offset * kCardSpacing, p.y, p.z});
            }
    }
}

// Animates to the same places DisplaySelectedCharacter sets at once, then brings the select button
// and the arrows into line with the new middle character. The caller must have changed
// currentIndex first.
void CharacterBrowser::RefreshCharactersPositions() {
    auto& overlay = menu_.uiComponents;
    auto& settings = menu_.charactersSettings;
    auto& slides = menu_.slides_;
    const int count = static_cast<int>(settings.characters.size());
    const int middle = settings.currentIndex;
    for (int j = 0; j < count; ++j) {
        const float offset = static_cast<float>(j - middle);
        if (Node* model = settings.characters[static_cast<std::size_t>(j)].transform.Get())
            Tweens::MoveX(*model, offset * kCharacterSpacing, settings.transitionSpeed);
        if (j < static_cast<int>(overlay.infoCards.size()))
            if (Node* card = overlay.infoCards[static_cast<std::size_t>(j)].Get())
                Tweens::LocalMoveX(*card, offset * kCardSpacing, overlay.cardTransitionsSpeed);
    }

    const std::string name = MiddleCharacterName();
    const float t = overlay.transitionSpeed;
    Node* lock = ChildOf(overlay.btnSelect, "Lock_image");
    Node* price = ChildOf(overlay.btnSelect, "PriceText");
    // A quick second browse replaces the price change still running: left to finish, it
    // would grow the last character's price back over an owned one.
    priceChange_.Kill();
    const PlayerPrefsContoller* profile = PlayerPrefsContoller::Instance.Get();
    // Without a profile the character counts as not owned, so the lock shows, with "0" as its
    // price.
    if (profile && profile->OwnedPlayer(name)) {
        slides.Scale(lock, 0, t * 0.5f);
        slides.Scale(price, 0, t * 0.5f);
    } else {
        slides.Scale(lock, 1, t);
        if (price) {
            // The sequence below scales this same node, so a scale started through slides must not
            // go on beside it.
            slides.StopScale(price);
            Sequence sequence = Tweens::NewSequence();
            // After an owned character the price is already at zero and there is nothing to
            // shrink. The sequence then starts with the text change and takes half of t instead of
            // the whole.
            if (price->localScale().x != 0.0f) sequence.Append(Tweens::Scale(*price, 0, t * 0.5f));
            const std::string shownPrice = profile ? profile->PriceOfPlayer(name) : "0";
            // Runs between shrinking and growing, while the price has no size, so the change of
            // text and currency icon is not seen. The name and price are captured by value and
            // stay those of this browse, whatever currentIndex becomes meanwhile.
            sequence.AppendCallback(menu_, [this, price, name, shownPrice] {
                const bool gold = PlayerPrefsContoller::IsCharacterUseGoldCurrency(name);
                if (Node* icon = menu_.uiComponents.goldPriceImage.Get()) icon->SetActive(gold);
                if (Node* icon = menu_.uiComponents.gemPriceImage.Get()) icon->SetActive(!gold);
                if (ui::Text* text = TextOf(price)) text->text = shownPrice;
            });
            sequence.Append(Tweens::Scale(*price, 1, t * 0.5f));
            priceChange_ = sequence;
        }
    }
    CheckBrowseButtons();
}

void CharacterBrowser::FadeCardsWithDistance() {
    for (const Ref<Node>& ref : menu_.uiComponents.infoCards) {
        const Node* card = ref.Get();
        if (!card) continue;
        // Opacity falls evenly with distance: a card 100 units from the middle gets 1 - 100 / 400
        // = 0.75, and one 400 or more units away gets 0.
        const float fade = std::clamp(1 - std::fabs(card->localPosition().x) / kCardSpacing, 0.0f, 1.0f);
        for (ui::Graphic* graphic : card->GetComponentsInChildren<ui::Graphic>(true)) {
            // The opacity is stored only when a graphic is first met, before any fade has touched
            // it. Later frames scale the stored value; scaling the current one would compound the
            // fade until the card stayed invisible. A graphic of 0.5 on a card faded to 0.75 gets
            // 0.375 on each run.
            const float own = cardOpacities_.try_emplace(graphic, graphic->color.a).first->second;
            graphic->color.a = own * fade;
        }
    }
}

// An arrow shrinks away when there is nothing on its side. With three characters, index 0 shows
// only the next arrow, index 1 both, and index 2 only the previous one.
void CharacterBrowser::CheckBrowseButtons() {
    auto& overlay = menu_.uiComponents;
    auto& settings = menu_.charactersSettings;
    auto& slides = menu_.slides_;
    const int last = static_cast<int>(settings.characters.size()) - 1;
    const int i = settings.currentIndex;
    if (i < last) {
        slides.Scale(overlay.btnPrevious.Get(), i > 0 ? 1.0f : 0.0f, kBrowseButtonScaleSeconds);
        slides.Scale(overlay.btnNext.Get(), 1, kBrowseButtonScaleSeconds);
    } else {
        slides.Scale(overlay.btnPrevious.Get(), 1, kBrowseButtonScaleSeconds);
        slides.Scale(overlay.btnNext.Get(), 0, kBrowseButtonScaleSeconds);
    }
}

// --- opening and closing the browser -----------------------------------------------------------

void CharacterBrowser::OnCharacterBtnClick() {
    auto& overlay = menu_.uiComponents;
    auto& settings = menu_.charactersSettings;
    auto& slides = menu_.slides_;
    // Saved before any browsing can change it, for BackFromCharacterMenu to restore.
    settings.oldIndex = settings.currentIndex;
    menu_.HideMainMenu();
    DisplayCharacterMenu();
    LiftCamera(true);
    const PlayerPrefsContoller* profile = PlayerPrefsContoller::Instance.Get();
    // For an owned character the lock and price are set to zero without a tween, so they do not
    // shrink in view while the select button slides in.
    if (profile && profile->OwnedPlayer(MiddleCharacterName())) {
        slides.SetScale(ChildOf(overlay.btnSelect, "Lock_image"), 0);
        slides.SetScale(ChildOf(overlay.btnSelect, "PriceText"), 0);
    }
    menu_.PlayMenuClick();
}

void CharacterBrowser::DisplayCharacterMenu() {
    auto& overlay = menu_.uiComponents;
    auto& settings = menu_.charactersSettings;
    auto& slides = menu_.slides_;
    const float t = overlay.transitionSpeed;
    slides.Slide(overlay.btnBack.Get(), Axis::X, MainMenuManager::kBackButtonIn, t);
    for (Node* button : {overlay.btnPrevious.Get(), overlay.btnSelect.Get(), overlay.btnNext.Get()})
        slides.Slide(button, Axis::Y, kBrowseButtonsIn, t);
    CheckBrowseButtons();
    // The shorter list sets the bound, so each index is valid in the cards even when there are
    // more characters.
    const std::size_t cards = std::min(settings.characters.size(), overlay.infoCards.size());
    for (std::size_t j = 0; j < cards; ++j) slides.Scale(overlay.infoCards[j].Get(), 1, overlay.cardScaleSpeed);
    // HideCharacterMenu does not undo this; both ways out of the browser call DisplayMainMenu
    // beside it.
    menu_.currentMenu = CurrentMenu::Character;
}

void CharacterBrowser::HideCharacterMenu() {
    auto& overlay = menu_.uiComponents;
    auto& settings = menu_.charactersSettings;
    auto& slides = menu_.slides_;
    const float t = overlay.transitionSpeed;
    slides.Slide(overlay.btnBack.Get(), Axis::X, 0, t);
    for (Node* button : {overlay.btnPrevious.Get(), overlay.btnSelect.Get(), overlay.btnNext.Get()})
        slides.Slide(button, Axis::Y, 0, t);
    // On the way back this still sees the browsed index; BackFromCharacterMenu restores the old
    // one afterwards and has the arrows checked again through RefreshCharactersPositions.
    CheckBrowseButtons();
    const std::size_t cards = std::min(settings.characters.size(), overlay.infoCards.size());
    for (std::size_t j = 0; j < cards; ++j) slides.Scale(overlay.infoCards[j].Get(), 0, overlay.cardScaleSpeed);
}

void CharacterBrowser::LiftCamera(bool up) {
    auto& slides = menu_.slides_;
    slides.Slide(menu_.cameraMovement.camera.Get(), Axis::Y, up ? menu_.cameraMovement.characterMenuYMovement : 0,
                  kCameraLiftSeconds, Ease::InOutQuart);
}

// Keeps currentIndex, unlike BackFromCharacterMenu, so the character just selected or bought stays
// in the middle.
void CharacterBrowser::LeaveCharacterMenu() {
    menu_.DisplayMainMenu();
    HideCharacterMenu();
    LiftCamera(false);
}

void CharacterBrowser::BackFromCharacterMenu() {
    auto& settings = menu_.charactersSettings;
    menu_.DisplayMainMenu();
    HideCharacterMenu();
    // Restoring the index moves nothing by itself, so the refresh must follow it. Opened at 0 and
    // browsed to 2, the line slides back two places and the lock and price are worked out again
    // for character 0.
    settings.currentIndex = settings.oldIndex;
    RefreshCharactersPositions();
    LiftCamera(false);
}

// --- browsing -----------------------------------------------------------------------------------

void CharacterBrowser::OnNextCharacterClicked() {
    auto& settings = menu_.charactersSettings;
    // The size becomes an int before 1 is taken away, so an empty line gives -1 and returns here;
    // the unsigned size would wrap to a huge number. At the end of the line the click makes no
    // sound either.
    if (settings.currentIndex >= static_cast<int>(settings.characters.size()) - 1) return;
    ++settings.currentIndex;
    RefreshCharactersPositions();
    menu_.PlayMenuClick();
}

void CharacterBrowser::OnPreviousCharacterClicked() {
    auto& settings = menu_.charactersSettings;
    // The first character is the end on this side, and the return also skips the slide and the
    // sound.
    if (settings.currentIndex <= 0) return;
    --settings.currentIndex;
    RefreshCharactersPositions();
    menu_.PlayMenuClick();
}

// --- selecting and buying ------------------------------------------------------------------------

void CharacterBrowser::OnSelectClicked() {
    auto& overlay = menu_.uiComponents;
    auto& settings = menu_.charactersSettings;
    auto& slides = menu_.slides_;
    const std::string name = MiddleCharacterName();
    const PlayerPrefsContoller* profile = PlayerPrefsContoller::Instance.Get();
    if (name.empty() || !profile) return;
    if (profile->OwnedPlayer(name)) {
        // Leaving does not touch currentIndex, so the index stored next is still that of the
        // character named above.
        LeaveCharacterMenu();
        PlayerPrefsContoller::SetSelectCharacter(name, settings.currentIndex);
        menu_.PlayMenuClick();
        return;
    }
    // One message serves both cases: its buy button is scaled to 1 when the character can be
    // bought and to 0 when not, leaving only the text. Nothing is bought here; that waits for
    // OnBuyCharacterConfirm.
    Node* confirm = ChildOf(overlay.message, "msg_buy_button");
    ui::Text* text = TextOf(ChildOf(overlay.message, "Text"));
    if (profile->CanBuy(name)) {
        slides.SetScale(confirm, 1);
        if (text) text->text = "Do You Want To Buy " + name;
    } else {
        slides.SetScale(confirm, 0);
        if (text)
            text->text = std::string("You Don't Have Enough ") +
                         (PlayerPrefsContoller::IsCharacterUseGoldCurrency(name) ? "Gold." : "Gems.");
    }
    menu_.modals_.Open(overlay.message.Get());
}

// Works the name out again from currentIndex instead of receiving it from OnSelectClicked, so the
// index must not change while the message is open.
void CharacterBrowser::OnBuyCharacterConfirm() {
    auto& overlay = menu_.uiComponents;
    auto& settings = menu_.charactersSettings;
    const std::string name = MiddleCharacterName();
    // The empty name is tested first and never reaches the purchase. When the purchase is refused,
    // the message and the browser stay as they are and no character is selected.
    if (name.empty() || !PlayerPrefsContoller::ConfirmCharacterBuying(name)) return;
    LeaveCharacterMenu();
    menu_.modals_.Close(overlay.message.Get());
    menu_.UpdateUiTexts();
    PlayerPrefsContoller::SetSelectCharacter(name, settings.currentIndex);
    // The sound comes last and is optional: without an audio manager the purchase and the
    // selection are already complete.
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlayCharacterBuyed();
}

void CharacterBrowser::OnCloseBuyCharacterMessageClicked() { menu_.modals_.Close(menu_.uiComponents.message.Get()); }

}  // namespace hm
