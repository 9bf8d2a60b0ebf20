// MainMenuManager: the whole main menu — a small 3D set (the line of characters, the two
// environment miniatures) seen through one camera, under an overlay of buttons, labels and
// panels. It runs the menu's state machine (CurrentMenu), the animated transitions between
// menus, the back button and back key, the pointer that turns and taps the models, the
// dimming layer behind modal messages, the currency and stock labels, the environments and
// their level grids, and the character browser with its buy message.
//
// Its fields are the scene's keys and stay here; whole concerns go to helpers it holds and
// hands its handlers to: CharacterBrowser (character_browser.*), LevelSelect (the
// environments and level grids, level_select.*), MenuShop (menu_shop.*), MenuModals (the
// modal messages and the dimming layer, menu_modals.*) and MenuSlides (where the sliding
// parts rest). main_menu_handlers.cpp passes those handlers on; main_menu_manager.cpp holds the
// fields, the start steps, the frame, the back table and the main screen; menu_bonus.cpp,
// progress_rewards.cpp, enemy_info_cards.cpp and settings_panel.cpp the remaining handlers.
//
// Sections of this header: records · fields · start and frame · navigation · environments and
// levels · characters · shop and rewards · settings.
//
// The odd spellings (`Envroenemnts`, `EnviroenemntButton`, `Environement`, `CameraZMovevement`,
// `RequiredStart_current`) are fixed names of the game's files and wired calls: never correct them
// (docs/architecture.md, "Names that look misspelt").
#pragma once

#include <string>
#include <vector>

#include "menu/character_browser.hpp"
#include "menu/current_menu.hpp"
#include "menu/level_select.hpp"
#include "menu/menu_modals.hpp"
#include "menu/menu_shop.hpp"
#include "menu/menu_slides.hpp"
#include "menu/shop_records.hpp"
#include "platform/core/component.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/node.hpp"
#include "platform/core/singleton.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/dropdown.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"

namespace hm {

class MainMenuManager : public Component, public Singleton<MainMenuManager> {
    HM_COMPONENT(MainMenuManager)
public:
    // --- records ------------------------------------------------------------------------

    // The touch preview of the 3D models.
    struct PreviewSettings {
        Ref<Node> objectToPreview;  // the model the last hitting press touched
        float sensitivity = 0.5f;   // degrees of turn per screen pixel of horizontal motion
        LayerMask previewable = 0;  // the layers whose colliders the pointer ray may hit
        void Fields(FieldVisitor& f);
    };

    // The menu camera and its lift for the character menu.
    struct CameraMovement {
        Ref<Node> camera;
        float characterMenuYMovement = 0;  // world units
        void Fields(FieldVisitor& f);
    };

    // The overlay's nodes and labels.
    struct UIComponents {
        // the main screen's buttons
        Ref<Node> btnSettings, btnShop, btnCharacter, btnPlay, btnShare, btnBonus, btnProgress;
        Ref<Node> btnBack;  // slid in by the character, environment, shop and progress menus
        Ref<ui::Text> GoldCoins, GemCoins;
        Ref<ui::Text> invSilenceBullet, invReflectedBullet, invCurvedBullet, invSlowmotion, invSuperShoot;
        Ref<Node> dropShadow;  // the modal dimming layer, a full-screen image
        Ref<Node> reviewMessage;
        Ref<Node> shopPanel, progressPanel;
        float transitionSpeed = 0.3f;  // seconds of most transitions
        // the character browser
        Ref<Node> btnSelect;  // with the children "Lock_image" and "PriceText"
        Ref<Node> btnNext, btnPrevious;
        Ref<Node> gemPriceImage, goldPriceImage;
        std::vector<Ref<Node>> infoCards;  // one per character, in the characters' order
        float cardTransitionsSpeed = 0.3f;
        float cardScaleSpeed = 0.3f;
        Ref<Node> message;  // the buy message: "msg_buy_button" and "Text"
        // the shop, the bonus, the progress rewards and the enemy cards
        Ref<Node> msgShop;
        Ref<Node> BonusRewardMessage;
        Ref<Node> infoMessagePanel;
        Ref<ui::Text> infoMessageTitle, infoMessageDescription;
        Ref<ui::Slider> infoMsgSpeed, infoMsgFieldOfView, infoMsglookingDuration;
        Ref<ui::Text> currentStars;
        std::vector<ProgressButtonReward> progressRewardButtons;
        Ref<ui::Slider> progressRewardBar;
        // the settings
        Ref<Node> settingsPanel;
        Ref<ui::Slider> musicSlider, soundsSlider;
        Ref<ui::Dropdown> GameQuality;  // 0 shadows off, 1 on
        Ref<ui::Dropdown> RenderScale;  // the entries of PlayerPrefsContoller::kRenderScalePercents
        // The game's title on the set: it gives way (shrinks away) while a menu other than the
        // main screen shows, so no panel or model stands over it.
        Ref<Node> title;
        void Fields(FieldVisitor& f);
    };

    struct CharactersSettings {
        struct Character {
            Ref<Node> transform;
            std::string name;  // the character's profile name
            void Fields(FieldVisitor& f);
        };
        std::vector<Character> characters;  // browsing order; index = the stored character id
        int currentIndex = 0;               // the character in the middle
        int oldIndex = 0;                   // currentIndex when the browser opened
        float transitionSpeed = 0.3f;       // seconds of the line's slide
        void Fields(FieldVisitor& f);
    };

    struct LevelsSettings {
        struct Envroenemnts {
            Ref<Node> transform;  // the model group: scale 0 hidden, 0.3 shown
            std::string name;
            int id = 0;
            Ref<Node> LevelsList;            // the panel of level buttons
            std::vector<Ref<Node>> Levels;   // the level buttons, children "Locked" and "Stars"
            int requiredStars_amount = 0;    // stars that open the environment (the forest)
            Ref<ui::Text> RequiredStart_current;
            int TotalLevelsCount = 0;
            Ref<ui::Text> Progress;
            Ref<ui::Button> EnviroenemntButton;
            Ref<Node> Requiredlabel;
            void Fields(FieldVisitor& f);
        };
        Envroenemnts thePort;
        Envroenemnts theForest;
        float CameraZMovevement = 0;   // how far the camera glides forward for the choice
        float transitionSpeed = 0.3f;  // seconds of that glide
        int LevelsIdsStarsFrom = 1;    // level number of the port's first button
        void Fields(FieldVisitor& f);
    };

    // --- fields -------------------------------------------------------------------------

    CurrentMenu currentMenu = CurrentMenu::Main;
    PreviewSettings previewSettings;
    UIComponents uiComponents;
    CharactersSettings charactersSettings;
    CameraMovement cameraMovement;
    LevelsSettings levelsSettings;
    std::vector<ShopButton> shopButtons;
    std::vector<EnemyInfos> enemiesInfo;
    BonusReward randomReward;
    // Every environment and level open. The shipped menu sets it false; --dev turns it on.
    bool DevMode = true;
    float MouseStartX = 0;    // pointer x at the previous drag step
    bool isDragging = false;  // a drag of the previewed model is under way
    float draggingTime = 0;   // seconds since the last pointer press
    bool portLevelsInited = false;
    bool forestLevelsInited = false;

    void Fields(FieldVisitor& f) override;

    // --- start and frame ----------------------------------------------------------------

    void Awake() override;
    // The twelve start steps.
    void Start() override;
    // The back key, then the pointer on the models.
    void Update() override;
    // The info cards' fade, once the frame's tweens have moved them.
    void LateUpdate() override;

    // --- navigation -----------------------------------------------------------------------

    void OnBackClicked();
    // Quits on the main screen, is ignored under a modal message.
    void OnOSBackClicked();
    void HideMainMenu();
    void DisplayMainMenu();
    // The balances (animated) and the five stocks.
    void UpdateUiTexts();
    // The social network's initialisation has ended.
    void InitCallback();
    // The shop's and the rewards' panels slide up with the back button.
    void DisplayShopMenu();
    void HideShopMenu();
    void DisplayProgressMenu();
    void HideProgressMenu();
    void OnSettingsCloseClicked();

    // --- environments and levels ----------------------------------------------------------

    void InitLevels();
    void InitForestEnviroenment();
    void OnPlayClicked();
    void DisplayEnvironementMenu();
    void BackFromEnviroenemntsMenu();
    void DisplayEnvironement();
    void HideEnviroenements();
    // A short tap on a model in the environment choice.
    void checkPreviewedObject();
    void OnEnvironementClicked(int EnviroenemntId);
    void DisplayPortLevels();
    void HidePortLevels();
    void DisplayForestLevels();
    void HideforestLevels();
    void InitThePortLevels();
    void InitTheForestLevels();
    void OnLevelClicked(int LevelID);

    // --- characters -----------------------------------------------------------------------

    void DisplaySelectedCharacter();
    void OnCharacterBtnClick();
    void DisplayCharacterMenu();
    void HideCharacterMenu();
    void OnNextCharacterClicked();
    void OnPreviousCharacterClicked();
    void RefreshCharactersPositions();
    void CheckBrowseButtons();
    void OnSelectClicked();
    void OnBuyCharacterConfirm();
    void OnCloseBuyCharacterMessageClicked();
    void BackFromCharacterMenu();

    // --- shop, bonus video, progress rewards, enemy cards ------------------------------------

    void OnShopButtonClicked();
    // Buys `count` units of the product for `price` of the currency, or shows the not-enough
    // message when the balance is below the price.
    void OnBuyShopProduct(ShopProduct product, PriceType priceType, int price, int count);
    void OnShopMsgCloseClicked();
    // Attaches the bonus handlers to the ad manager 2 s later.
    void InitBonusRewardedAd();
    void RewardedVideoAvailabilityChangedEvent(bool available);
    void OnBonusButtonClicked();
    // A video was watched: the bonus message offers randomReward.
    void RewardedVideoAdRewardedEvent(std::string s);
    // Takes the offered bonus, once per watched video.
    void OnConfirmBonusRewardClicked();
    void OnProgressButtonClicked();
    void InitProgressRewardButtons();
    // `id` is the entry's index in progressRewardButtons.
    void OnCollectProgressReward(int id);
    // `enemyID` is the entry's index in enemiesInfo.
    void OnInfoMessageClicked(int enemyID);
    void OnInfoMessageClose();

    // --- settings, share, review ------------------------------------------------------------

    void OnSettingsClicked();
    void OnMusicSliderChanged(float value);
    void OnSoundsSliderChanged(float value);
    void OnNotificationToggleClicked(bool value);
    // 0 shadows off, anything else hard shadows; kept for the next launch.
    void OnGraphicChanged(int id);
    // The render scale's entry `id` (100%, 75%, 50%): drawn from the next frame, kept for the
    // next launch.
    void OnRenderScaleChanged(int id);
    void OnShareClicked();
    // The review request's accept.
    void RequestReview();

    // --- the command line -------------------------------------------------------------------

    // --dev: every menu of this run starts with DevMode on, whatever its scene says.
    static void SetDevModeFromCommandLine(bool on) { devModeFromCommandLine_ = on; }

private:
    // The render scale entry that shows the scale drawn now.
    static int RenderScaleEntry();
    friend class CharacterBrowser;
    friend class LevelSelect;
    friend class MenuModals;
    friend class MenuShop;

    void RotatePlayer();
    void RecordRestPositions();
    void SlidePanel(Node* panel, bool in);
    void PlayMenuClick();
    void PlayBackClick();

    // This menu's two bonus handlers, attached to the ad manager at once.
    void AttachBonusHandlers();
    // The bonus button shows one of its looks: "icon", "noConnection" or "loading".
    void ShowBonusLook(std::string_view look);
    // Whether a rewarded video is being played over the menu.
    static bool VideoPlaying();

    // Where the sliding parts show, from their rests: the back button rests this far left of
    // where it shows, hidden panels and lists this far below.
    static constexpr float kBackButtonIn = 100;
    static constexpr float kPanelIn = 706;

    MenuSlides slides_;
    MenuModals modals_{*this};
    CharacterBrowser characters_{*this};
    LevelSelect levelSelect_{*this};
    MenuShop shop_{*this};
    float titleScale_ = 1;  // the title's scale on the main screen, as the scene sets it
    // A watched video's bonus waits to be confirmed; confirming takes it once.
    bool bonusRewardPending_ = false;
    static inline bool devModeFromCommandLine_ = false;
};

}  // namespace hm
