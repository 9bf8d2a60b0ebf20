// The menu itself: its fields, the start steps, the frame's back key and pointer, the back
// table, the main screen's slides and the labels.
#include "menu/main_menu_manager.hpp"

#include <string>

#include "platform/app/application.hpp"
#include "platform/assets/method_registry.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/core/input.hpp"
#include "platform/core/log.hpp"
#include "platform/core/time.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/raycast_hit.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/tween/tweens.hpp"
#include "profile/player_prefs_contoller.hpp"
#include "profile/player_prefs_keys.hpp"
#include "profile/zorvik_player_prefs.hpp"
#include "services/audio_manager.hpp"
#include "services/social_network.hpp"

namespace hm {

// The component and its handlers are registered by name, and the names have to stay as the scene
// refers to them.
HM_REGISTER_COMPONENT(MainMenuManager)
HM_REGISTER_METHOD(MainMenuManager, OnBackClicked)
HM_REGISTER_METHOD(MainMenuManager, OnOSBackClicked)
HM_REGISTER_METHOD(MainMenuManager, OnSettingsCloseClicked)

namespace {

using Axis = MenuSlides::Axis;
using Keys = PlayerPrefsKeys;

// How far the main screen's buttons travel out of view, in overlay units.
constexpr float kCharacterButtonOut = -250;
constexpr float kShopButtonOut = 250;
constexpr float kSettingsButtonOut = -100;
// The play button leaves along Y while the others here leave along X, so the sign means down or up
// for it and left or right for them.
constexpr float kPlayButtonOut = -152;
constexpr float kShareButtonOut = 100;
constexpr float kProgressButtonOut = -700;
// A press released sooner than this is a tap on the model.
constexpr float kTapSeconds = 0.1f;
constexpr std::string_view kReviewedKey = "Reviewed";
// The request opens once the stored count of played games is at least this number and the reviewed
// key still reads 0.
constexpr int kPlayedGamesBeforeReview = 3;

}  // namespace

// --- fields ------------------------------------------------------------------------------

void MainMenuManager::PreviewSettings::Fields(FieldVisitor& f) {
    // The quoted names in these Fields methods are the scene's keys; changing one cuts the member
    // off from its stored value, even if the member itself keeps its name.
    f("objectToPreview", objectToPreview);
    f("sensitivity", sensitivity);
    f("previewable", previewable);
}

void MainMenuManager::CameraMovement::Fields(FieldVisitor& f) {
    f("camera", camera);
    f("characterMenuYMovement", characterMenuYMovement);
}

void MainMenuManager::UIComponents::Fields(FieldVisitor& f) {
    f("btnSettings", btnSettings);
    f("btnShop", btnShop);
    f("btnCharacter", btnCharacter);
    f("btnPlay", btnPlay);
    f("btnShare", btnShare);
    f("btnBonus", btnBonus);
    f("btnProgress", btnProgress);
    f("btnBack", btnBack);
    f("GoldCoins", GoldCoins);
    f("GemCoins", GemCoins);
    f("invSilenceBullet", invSilenceBullet);
    f("invReflectedBullet", invReflectedBullet);
    f("invCurvedBullet", invCurvedBullet);
    f("invSlowmotion", invSlowmotion);
    f("invSuperShoot", invSuperShoot);
    f("dropShadow", dropShadow);
    f("reviewMessage", reviewMessage);
    f("shopPanel", shopPanel);
    f("progressPanel", progressPanel);
    f("transitionSpeed", transitionSpeed);
    f("btnSelect", btnSelect);
    f("btnNext", btnNext);
    f("btnPrevious", btnPrevious);
    f("gemPriceImage", gemPriceImage);
    f("goldPriceImage", goldPriceImage);
    f("infoCards", infoCards);
    f("cardTransitionsSpeed", cardTransitionsSpeed);
    f("cardScaleSpeed", cardScaleSpeed);
    f("message", message);
    f("msgShop", msgShop);
    f("BonusRewardMessage", BonusRewardMessage);
    f("infoMessagePanel", infoMessagePanel);
    f("infoMessageTitle", infoMessageTitle);
    f("infoMessageDescription", infoMessageDescription);
    f("infoMsgSpeed", infoMsgSpeed);
    f("infoMsgFieldOfView", infoMsgFieldOfView);
    f("infoMsglookingDuration", infoMsglookingDuration);
    f("currentStars", currentStars);
    f("progressRewardButtons", progressRewardButtons);
    f("progressRewardBar", progressRewardBar);
    f("settingsPanel", settingsPanel);
    f("musicSlider", musicSlider);
    f("soundsSlider", soundsSlider);
    f("GameQuality", GameQuality);
    f("RenderScale", RenderScale);
    f("title", title);
}

void MainMenuManager::CharactersSettings::Character::Fields(FieldVisitor& f) {
    f("transform", transform);
    f("name", name);
}

void MainMenuManager::CharactersSettings::Fields(FieldVisitor& f) {
    f("characters", characters);
    f("currentIndex", currentIndex);
    f("oldIndex", oldIndex);
    f("transitionSpeed", transitionSpeed);
}

void MainMenuManager::LevelsSettings::Envroenemnts::Fields(FieldVisitor& f) {
    f("transform", transform);
    f("name", name);
    f("id", id);
    f("LevelsList", LevelsList);
    // For an environment with a LevelGrid, Awake replaces this list and TotalLevelsCount with what
    // the grid built, so the scene's values matter only for lists without one.
    f("Levels", Levels);
    f("requiredStars_amount", requiredStars_amount);
    f("RequiredStart_current", RequiredStart_current);
    f("TotalLevelsCount", TotalLevelsCount);
    f("Progress", Progress);
    f("EnviroenemntButton", EnviroenemntButton);
    f("Requiredlabel", Requiredlabel);
}

void MainMenuManager::LevelsSettings::Fields(FieldVisitor& f) {
    f("thePort", thePort);
    f("theForest", theForest);
    f("CameraZMovevement", CameraZMovevement);
    f("transitionSpeed", transitionSpeed);
    f("LevelsIdsStarsFrom", LevelsIdsStarsFrom);
}

void MainMenuManager::Fields(FieldVisitor& f) {
    f("currentMenu", currentMenu);
    f("previewSettings", previewSettings);
    f("uiComponents", uiComponents);
    f("charactersSettings", charactersSettings);
    f("cameraMovement", cameraMovement);
    f("levelsSettings", levelsSettings);
    f("shopButtons", shopButtons);
    f("enemiesInfo", enemiesInfo);
    f("randomReward", randomReward);
    f("DevMode", DevMode);
    // From here on the fields hold running state and not settings. They are visited as well, so a
    // scene that stores a filled flag as true would keep that grid from being filled.
    f("MouseStartX", MouseStartX);
    f("isDragging", isDragging);
    f("draggingTime", draggingTime);
    f("portLevelsInited", portLevelsInited);
    f("forestLevelsInited", forestLevelsInited);
}

const char* CurrentMenuName(CurrentMenu menu) {
    // The switch has no default, so a value outside the enum falls through to the return below and
    // reads as Main.
    switch (menu) {
        case CurrentMenu::Main: return "Main";
        case CurrentMenu::Character: return "Character";
        case CurrentMenu::Environement: return "Environement";
        case CurrentMenu::LevelsPort: return "LevelsPort";
        case CurrentMenu::LevelsForest: return "LevelsForest";
        case CurrentMenu::shop: return "shop";
        case CurrentMenu::Settings: return "Settings";
        case CurrentMenu::progress: return "progress";
        case CurrentMenu::reviewMessage: return "reviewMessage";
    }
    return "Main";
}

// --- start and frame ---------------------------------------------------------------------

void MainMenuManager::Awake() {
    RegisterInstance(this);
    // The command line can only switch DevMode on; without it the scene's value stays. This has to
    // be settled before Start, where the forest's lock reads it.
    if (devModeFromCommandLine_) DevMode = true;
    characters_.ShowCharactersAsModels();
    // Building in Awake puts the buttons and counts in place before Start writes the progress
    // labels from them.
    levelSelect_.BuildLevelButtons();
}

void MainMenuManager::Start() {
    // This comes before anything slides, because later offsets are measured from the recorded
    // places; recording a node already moved would make that its rest position.
    RecordRestPositions();
    // 1. the social network
    if (SocialNetwork::IsInitialized()) SocialNetwork::ActivateApp();
    else SocialNetwork::Init([self = Ref<MainMenuManager>(this)] {
        // The network may answer after the menu is gone. The callback holds a Ref and not a bare
        // pointer, and does nothing if the menu no longer exists.
        if (MainMenuManager* menu = self.Get()) menu->InitCallback();
    });
    // 2. pacing
    Application::SetVSyncCount(0);
    // With vertical sync off, this target is what paces the frames.
    Application::SetTargetFrameRate(60);
    // 3. and 4.
    UpdateUiTexts();
    DisplaySelectedCharacter();
    // 5. the sliders take the stored volumes; their change handlers pass them on
    if (ui::Slider* music = uiComponents.musicSlider.Get()) music->SetValue(PlayerPrefsContoller::getMusicVolumeValue());
    if (ui::Slider* sounds = uiComponents.soundsSlider.Get())
        sounds->SetValue(PlayerPrefsContoller::getSoundsVolumeValue());
    // 6. and 7.
    shop_.BindShopButtons();
    InitBonusRewardedAd();
    // 8.
    InitLevels();
    // 9. the graphics choice shows the shadows as they are
    if (ui::Dropdown* quality = uiComponents.GameQuality.Get())
        quality->SetValueWithoutNotify(RenderSettings::shadowsEnabled() ? 1 : 0);
    // Setting the value without notice shows the present choice without running the change
    // handler, unlike the volume sliders above, where the handler is meant to run.
    if (ui::Dropdown* scale = uiComponents.RenderScale.Get()) scale->SetValueWithoutNotify(RenderScaleEntry());
    // 10.
    InitForestEnviroenment();
    // 11.
    InitProgressRewardButtons();
    // 12. the review request, after three level ends: a modal message over the dimming layer,
    // so nothing under it takes a tap before it is answered.
    if (ZorvikPlayerPrefs::GetInt(kReviewedKey) == 0 &&
        ZorvikPlayerPrefs::GetInt(Keys::PlayedGames) >= kPlayedGamesBeforeReview) {
        modals_.Open(uiComponents.reviewMessage.Get());
        // The state lets the back key through: OnOSBackClicked answers the request in this state
        // before it tests for the dimming layer.
        currentMenu = CurrentMenu::reviewMessage;
        // Starting the count again spaces the requests: while the reviewed key stays 0, the
        // message returns only after three more games.
        ZorvikPlayerPrefs::SetInt(Keys::PlayedGames, 0);
    }
}

void MainMenuManager::RecordRestPositions() {
    const UIComponents& ui = uiComponents;
    // Every node that a slide moves later belongs in this list, including the camera and both
    // level lists. Add a new sliding node here as well.
    const std::initializer_list<const Ref<Node>*> sliding = {
        &ui.btnSettings, &ui.btnShop,     &ui.btnCharacter, &ui.btnPlay,   &ui.btnShare,
        &ui.btnBonus,    &ui.btnProgress, &ui.btnBack,      &ui.shopPanel, &ui.progressPanel,
        &ui.btnSelect,   &ui.btnNext,     &ui.btnPrevious,  &cameraMovement.camera,
        &levelsSettings.thePort.LevelsList, &levelsSettings.theForest.LevelsList};
    for (const Ref<Node>* node : sliding) slides_.Record(node->Get());
    // The title's own scale is kept because hiding shrinks it to 0, and DisplayMainMenu has to
    // bring it back to its size in the scene, which need not be 1.
    if (const Node* title = ui.title.Get()) titleScale_ = title->localScale().x;
}

// Runs once the network has finished initialising, whichever way that went. A failure is only
// logged.
void MainMenuManager::InitCallback() {
    if (SocialNetwork::IsInitialized()) SocialNetwork::ActivateApp();
    else Log::Info("The social network failed to initialise; the menu goes on without it");
}

void MainMenuManager::Update() {
    // A rewarded video over the menu takes the back key and every press until it ends.
    if (VideoPlaying()) return;
    if (Input::GetKeyDown(KeyCode::Escape)) OnOSBackClicked();

    // This is read after the back key is handled, so a menu change made by that key in the same
    // frame already counts for the press.
    const bool previewing = IsPreviewState(currentMenu);
    if (Input::GetMouseButtonDown(0) && previewing) {
        // Timing starts anew with each press in a preview menu, so the release can tell a tap from
        // a drag.
        draggingTime = 0;
        const Camera* camera = Camera::main();
        RaycastHit hit;
        // The layer must be fully clear, so presses made while it is still fading do not reach the
        // models behind it. The cast considers only what the previewable setting lets through.
        if (modals_.DimmingLayerAlpha() == 0.0f && camera &&
            Physics::RaycastFromCamera(*camera, Input::mousePosition(), Physics::kInfinity,
                                       previewSettings.previewable, hit) &&
            hit.node()) {
            previewSettings.objectToPreview = hit.node();
            MouseStartX = Input::mousePosition().x;
            isDragging = true;
        }
    }
    // Turning comes before the release check, so movement in the last frame of a drag still
    // counts.
    if (isDragging) RotatePlayer();
    if (Input::GetMouseButtonUp(0)) {
        // A release ends the drag in any menu: one that began in a preview menu and ended
        // after the menu changed would otherwise keep turning the model with the pointer.
        isDragging = false;
        // At 60 frames a second, a release five frames after the press has gathered about 0.083
        // seconds and is a tap; after seven frames it is about 0.117 and counts as a drag.
        if (IsPreviewState(currentMenu) && draggingTime < kTapSeconds && previewSettings.objectToPreview)
            checkPreviewedObject();
    }
    // Time is added at the end of every frame, dragging or not, so it means something only after a
    // press has reset it.
    draggingTime += Time::deltaTime();
}

void MainMenuManager::LateUpdate() { characters_.FadeCardsWithDistance(); }

void MainMenuManager::RotatePlayer() {
    const float x = Input::mousePosition().x;
    // The turn covers only the movement since the last one, as MouseStartX moves along below. With
    // a sensitivity of 0.5, going from 100 to 110 turns by 5, and the next frame measures from
    // 110.
    const float turn = (x - MouseStartX) * previewSettings.sensitivity;
    if (turn == 0.0f) return;
    if (Node* model = previewSettings.objectToPreview.Get()) model->Rotate({0, turn, 0});
    MouseStartX = x;
}

// --- back --------------------------------------------------------------------------------

void MainMenuManager::OnOSBackClicked() {
    // Back under the review request answers it: later.
    if (currentMenu == CurrentMenu::reviewMessage) return OnBackClicked();
    // While a message or panel holds the dimming layer, the device's back key does nothing. The
    // on-screen back button calls OnBackClicked directly and skips this test.
    if (modals_.DimmingLayerActive()) return;
    // The call to OnBackClicked after this finds the Main state, which changes nothing and just
    // plays the sound.
    if (currentMenu == CurrentMenu::Main) Application::Quit();
    OnBackClicked();
}

void MainMenuManager::OnBackClicked() {
    // Each state undoes what its opening did. The character and environment cases leave
    // currentMenu to their helpers, while the level lists step back only one level, to the
    // environment choice.
    switch (currentMenu) {
        case CurrentMenu::Main: break;
        case CurrentMenu::Character: BackFromCharacterMenu(); break;
        case CurrentMenu::Environement: BackFromEnviroenemntsMenu(); break;
        case CurrentMenu::LevelsPort:
            // The camera is not moved here, because the environment choice is seen from the same
            // place as the level lists.
            currentMenu = CurrentMenu::Environement;
            HidePortLevels();
            DisplayEnvironement();
            break;
        case CurrentMenu::LevelsForest:
            currentMenu = CurrentMenu::Environement;
            HideforestLevels();
            DisplayEnvironement();
            break;
        case CurrentMenu::shop:
            HideShopMenu();
            DisplayMainMenu();
            currentMenu = CurrentMenu::Main;
            break;
        case CurrentMenu::Settings:
            OnSettingsCloseClicked();
            currentMenu = CurrentMenu::Main;
            break;
        case CurrentMenu::progress:
            currentMenu = CurrentMenu::Main;
            HideProgressMenu();
            DisplayMainMenu();
            break;
        case CurrentMenu::reviewMessage:
            // Closing leaves the reviewed key alone, so the request can come again once enough
            // games have been played.
            modals_.Close(uiComponents.reviewMessage.Get());
            currentMenu = CurrentMenu::Main;
            break;
    }
    PlayBackClick();
}

// --- the main screen ---------------------------------------------------------------------

void MainMenuManager::HideMainMenu() {
    // Only the view changes here: currentMenu keeps its value, and the caller has to set the menu
    // that comes next.
    const UIComponents& ui = uiComponents;
    const float t = ui.transitionSpeed;
    slides_.Slide(ui.btnCharacter.Get(), Axis::X, kCharacterButtonOut, t);
    slides_.Slide(ui.btnShop.Get(), Axis::X, kShopButtonOut, t);
    slides_.Slide(ui.btnSettings.Get(), Axis::X, kSettingsButtonOut, t);
    slides_.Slide(ui.btnPlay.Get(), Axis::Y, kPlayButtonOut, t);
    slides_.Slide(ui.btnShare.Get(), Axis::X, kShareButtonOut, t);
    // The bonus button and the title shrink where they stand instead of sliding, so
    // DisplayMainMenu has to scale them back and not move them.
    slides_.Scale(ui.btnBonus.Get(), 0, t);
    slides_.Slide(ui.btnProgress.Get(), Axis::X, kProgressButtonOut, t);
    slides_.Scale(ui.title.Get(), 0, t);
}

// Reverses HideMainMenu node by node: an offset of 0 is the recorded rest position. A button added
// to one of the two methods has to be added to the other, or it stays out of view.
void MainMenuManager::DisplayMainMenu() {
    const UIComponents& ui = uiComponents;
    const float t = ui.transitionSpeed;
    for (Node* node : {ui.btnCharacter.Get(), ui.btnShop.Get(), ui.btnSettings.Get(), ui.btnShare.Get(),
                       ui.btnProgress.Get()})
        slides_.Slide(node, Axis::X, 0, t);
    slides_.Slide(ui.btnPlay.Get(), Axis::Y, 0, t);
    slides_.Scale(ui.btnBonus.Get(), 1, t);
    slides_.Scale(ui.title.Get(), titleScale_, t);
    currentMenu = CurrentMenu::Main;
}

// --- the shop's and the rewards' panels, the settings panel --------------------------------

void MainMenuManager::DisplayShopMenu() { SlidePanel(uiComponents.shopPanel.Get(), true); }

void MainMenuManager::HideShopMenu() { SlidePanel(uiComponents.shopPanel.Get(), false); }

void MainMenuManager::DisplayProgressMenu() { SlidePanel(uiComponents.progressPanel.Get(), true); }

void MainMenuManager::HideProgressMenu() { SlidePanel(uiComponents.progressPanel.Get(), false); }

// The back button travels with the panel, in both directions. The state is not touched, so whoever
// opens or closes a panel also has to set currentMenu.
void MainMenuManager::SlidePanel(Node* panel, bool in) {
    const float t = uiComponents.transitionSpeed;
    slides_.Slide(uiComponents.btnBack.Get(), Axis::X, in ? kBackButtonIn : 0, t);
    slides_.Slide(panel, Axis::Y, in ? kPanelIn : 0, t);
}

// The settings panel shrinks away instead of sliding, and the dimming layer goes with it; while
// that layer stays active, the device's back key is ignored.
void MainMenuManager::OnSettingsCloseClicked() {
    slides_.Scale(uiComponents.settingsPanel.Get(), 0, uiComponents.transitionSpeed);
    modals_.HideDimmingLayer();
    PlayBackClick();
    currentMenu = CurrentMenu::Main;
}

// --- labels ------------------------------------------------------------------------------

void MainMenuManager::UpdateUiTexts() {
    const float t = uiComponents.transitionSpeed;
    // A balance label shrinks away (unless already gone), takes the balance read at that
    // moment, and grows back.
    auto animate = [this, t](ui::Text* label, std::string_view key, float growSeconds) {
        if (!label) return;
        Node& node = label->node();
        Sequence sequence = Tweens::NewSequence();
        // A label already at scale 0 has nothing to shrink, so the sequence goes straight to the
        // new number and does not wait through an empty step.
        if (node.localScale().x != 0.0f) sequence.Append(Tweens::Scale(node, 0, t));
        // The balance is read when the label is at its smallest, not when the animation is set up,
        // so a change stored in between still shows. The key is a view, so its text has to outlive
        // the sequence.
        sequence.AppendCallback(*label, [label, key] { label->text = std::to_string(ZorvikPlayerPrefs::GetInt(key)); });
        sequence.Append(Tweens::Scale(node, 1, growSeconds));
        // Linking ties the sequence to this menu, since it goes on running after this method has
        // returned.
        sequence.SetLink(*this);
    };
    // Gold grows back in half the time gems take: with a transition of 0.4 seconds, 0.2 against
    // 0.4.
    animate(uiComponents.GoldCoins.Get(), Keys::GoldCoins, t * 0.5f);
    animate(uiComponents.GemCoins.Get(), Keys::GemCoins, t);

    // The stocks change at once, without animation, and a label that is not wired is passed over.
    const std::pair<const Ref<ui::Text>*, std::string_view> stocks[] = {
        {&uiComponents.invSilenceBullet, Keys::SilenceShoots}, {&uiComponents.invReflectedBullet, Keys::ReflectedShoots},
        {&uiComponents.invCurvedBullet, Keys::CurvedShoots},   {&uiComponents.invSlowmotion, Keys::Slowmotion},
        {&uiComponents.invSuperShoot, Keys::SuperShoot}};
    for (const auto& [label, key] : stocks)
        if (ui::Text* text = label->Get()) text->text = std::to_string(ZorvikPlayerPrefs::GetInt(key));
}

// --- sounds ------------------------------------------------------------------------------

void MainMenuManager::PlayMenuClick() {
    // Without an audio manager the click is silently left out, so the menu works in a scene that
    // has none.
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlayMenuClicked();
}

void MainMenuManager::PlayBackClick() {
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlayBackClicked();
}

}  // namespace hm
