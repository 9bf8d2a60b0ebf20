// The menu's start, its back button and back key in every menu, modal messages, the slides
// that always end at their rest positions, and the pointer on the 3D models.
#include <gtest/gtest.h>

#include <functional>

#include "menu/menu_test_scene.hpp"
#include "platform/core/log.hpp"
#include "platform/service_backends/social_network_backend.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "profile/zorvik_player_prefs.hpp"

namespace hm {
namespace {

using testing::MenuTest;
using Keys = PlayerPrefsKeys;

std::string TextAt(const Node* node) {
    const auto* text = node ? node->GetComponent<ui::Text>() : nullptr;
    return text ? text->text : "<none>";
}

// A social network that has finished initialising once asked to.
class ReadySocialNetwork : public SocialNetworkBackend {
public:
    bool IsInitialized() const override { return initialised; }
    // The flag is set before the callback runs, so a callback that asks IsInitialized() gets true.
    // The callback runs inside Init(), which means the activation is already counted when
    // StartMenu() returns.
    void Init(std::function<void()> done) override {
        initialised = true;
        done();
    }
    void ActivateApp() override { ++activations; }
    bool initialised = false;
    // Kept across menu starts, so a test can tell one report per start from a missing or doubled
    // one.
    int activations = 0;
};

// Shared by the tests that need no parameters. They drive MainMenuManager through its click
// handlers, the back key or simulated presses, then compare positions and scales with the rest
// values after Settle(). Checks on currentMenu may come before Settle(), since the handlers change
// it at once.
class MenuNavigation : public MenuTest {};

TEST_F(MenuNavigation, StartFillsTheLabelsPlacesTheLineAndSetsThePacing) {
    KnownPlayer();
    ZorvikPlayerPrefs::SetInt(Keys::GoldCoins, 135);
    ZorvikPlayerPrefs::SetInt(Keys::CurvedShoots, 7);
    // Name and index are stored as a pair; the index decides which character is centred when the
    // menu starts.
    PlayerPrefsContoller::SetSelectCharacter("Caden", 2);
    PlayerPrefsContoller::SetMusicVolume(0.25f);
    // Created before StartMenu() so that the lines logged during the start are captured.
    LogCapture log;
    StartMenu();
    Settle();
    EXPECT_EQ(Application::vSyncCount(), 0);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_EQ(TextAt(Find("Canvas/Gold")), "135");
    EXPECT_EQ(TextAt(Find("Canvas/Gems")), "3");
    EXPECT_EQ(TextAt(Find("Canvas/Curved")), "7");
    EXPECT_EQ(TextAt(Find("Canvas/Silence")), "2");
    EXPECT_FLOAT_EQ(ScaleOf("Canvas/Gold"), 1) << "the balance grows back in";
    EXPECT_EQ(menu().charactersSettings.currentIndex, 2);
    EXPECT_FLOAT_EQ(Find("Characters/Caden")->position().x, 0);
    EXPECT_FLOAT_EQ(Find("Characters/Rio")->position().x, -10);
    // Cards lie 400 apart around the selected one: Thomas is index 6 and Caden index 2, so (6 - 2)
    // * 400 = 1600. In the same way Rio's model stands at (0 - 2) * 5 = -10.
    EXPECT_FLOAT_EQ(LocalPosition("Canvas/Cards/Thomas").x, 1600);
    EXPECT_FLOAT_EQ(Find("Canvas/Music")->GetComponent<ui::Slider>()->value(), 0.25f);
    EXPECT_EQ(TextAt(Find("Environments/ThePort/UI/Button/Progress")), "1/15");
    EXPECT_EQ(menu().currentMenu, CurrentMenu::Main);
    int lines = 0;
    // The comparison adds 1 for each line that mentions the network and 0 otherwise. The count
    // must be exactly 1, so a repeated complaint fails just as a missing one does.
    for (const std::string& line : log.Lines()) lines += line.find("social network") != std::string::npos;
    EXPECT_EQ(lines, 1) << "the desktop has no social network: one line says so\n" << log.Joined();
    EXPECT_TRUE(log.Contains("The social network failed to initialise"));
}

TEST_F(MenuNavigation, AReadySocialNetworkHearsTheAppActivation) {
    KnownPlayer();
    ReadySocialNetwork network;
    // The backend keeps a raw pointer to this local object, so it must be uninstalled before the
    // test returns.
    SocialNetworkBackend::Install(&network);
    StartMenu();
    EXPECT_EQ(network.activations, 1) << "reported from the initialisation callback";
    // The same network object is still installed and initialised, so this start takes the other
    // path: no Init(), and the activation is reported directly.
    StartMenu();
    EXPECT_EQ(network.activations, 2) << "already initialised: reported at once";
    // Removes the pointer before network is destroyed. The checks above are EXPECTs, which carry
    // on after a failure, so this line is still reached when one of them fails.
    SocialNetworkBackend::Install(nullptr);
}

// One row of the review table: the stored state before the menu starts, whether the request must
// appear, and the played games counter expected afterwards.
struct ReviewCase {
    int reviewed;
    int playedGames;
    bool asked;
    int playedGamesAfter;
};

class MenuReviewRequest : public MenuTest, public ::testing::WithParamInterface<ReviewCase> {};

// Everything is decided while the menu starts, so both values are stored first. When the request
// appears, the counter goes back to 0 and three more level ends are needed before the next one.
TEST_P(MenuReviewRequest, ComesAfterThreeLevelEndsUntilAccepted) {
    const ReviewCase c = GetParam();
    KnownPlayer();
    ZorvikPlayerPrefs::SetInt("Reviewed", c.reviewed);
    ZorvikPlayerPrefs::SetInt(Keys::PlayedGames, c.playedGames);
    StartMenu();
    Settle();
    EXPECT_EQ(menu().currentMenu == CurrentMenu::reviewMessage, c.asked);
    EXPECT_FLOAT_EQ(ScaleOf("Canvas/Review"), c.asked ? 1.0f : 0.0f);
    EXPECT_EQ(ZorvikPlayerPrefs::GetInt(Keys::PlayedGames), c.playedGamesAfter);
}

// Two level ends are too few and the counter keeps its 2. Three is the threshold, and five shows
// that a counter already past it asks as well; both reset to 0. With Reviewed at 1 nothing is
// asked and the counter stays at 3.
INSTANTIATE_TEST_SUITE_P(Cases, MenuReviewRequest,
                         ::testing::Values(ReviewCase{0, 2, false, 2}, ReviewCase{0, 3, true, 0},
                                           ReviewCase{0, 5, true, 0}, ReviewCase{1, 3, false, 3}));

// --- back -----------------------------------------------------------------------------------

struct BackCase {
    // Used both in the failure messages and, with spaces replaced, as the test's name, so it must
    // be unique within the table.
    const char* name;
    // Takes a settled main screen to the menu under test; entered is what currentMenu must be
    // afterwards, and afterBack what one back click must turn it into.
    std::function<void(MainMenuManager&)> enter;
    CurrentMenu entered;
    CurrentMenu afterBack;
};

class MenuBackTable : public MenuTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(MenuBackTable, OneStepBackWithTheBackSoundLast) {
    const BackCase& c = GetParam();
    KnownPlayer();
    MainMenuManager& m = StartMenu({.devMode = true});
    Settle();
    c.enter(m);
    Settle();
    // An ASSERT, because a back click from the wrong menu would make the remaining checks
    // meaningless.
    ASSERT_EQ(m.currentMenu, c.entered) << c.name;
    // Clears sounds made while entering, so the "back" heard below comes from the click itself.
    StopAllVoices();
    m.OnBackClicked();
    EXPECT_EQ(m.currentMenu, c.afterBack) << c.name;
    EXPECT_TRUE(Playing("back")) << c.name;
    Settle();
    // The resting layout is checked for the rows that end on the main screen. The two level rows
    // go back to the environments, where the back button stays in view.
    if (c.afterBack == CurrentMenu::Main) {
        EXPECT_EQ(LocalPosition("Canvas/Play"), Vector3{}) << c.name << ": the main screen is back";
        EXPECT_FLOAT_EQ(LocalPosition("Canvas/Back").x, -100) << c.name << ": the back button has left";
        EXPECT_FLOAT_EQ(LocalPosition("Canvas/ShopPanel").y, -706) << c.name;
        EXPECT_FLOAT_EQ(LocalPosition("Canvas/ProgressPanel").y, -706) << c.name;
    }
}

// The main row expects Main again: the back button's handler stays there, unlike the back key,
// which quits. The level rows need two steps in and return by one, to the environments and not to
// the main screen.
INSTANTIATE_TEST_SUITE_P(
    EveryMenu, MenuBackTable,
    ::testing::Values(
        BackCase{"main", [](MainMenuManager&) {}, CurrentMenu::Main, CurrentMenu::Main},
        BackCase{"characters", [](MainMenuManager& m) { m.OnCharacterBtnClick(); }, CurrentMenu::Character,
                 CurrentMenu::Main},
        BackCase{"environments", [](MainMenuManager& m) { m.OnPlayClicked(); }, CurrentMenu::Environement,
                 CurrentMenu::Main},
        BackCase{"port levels",
                 [](MainMenuManager& m) {
                     m.OnPlayClicked();
                     m.OnEnvironementClicked(0);
                 },
                 CurrentMenu::LevelsPort, CurrentMenu::Environement},
        BackCase{"forest levels",
                 [](MainMenuManager& m) {
                     m.OnPlayClicked();
                     m.OnEnvironementClicked(1);
                 },
                 CurrentMenu::LevelsForest, CurrentMenu::Environement},
        BackCase{"shop",
                 [](MainMenuManager& m) {
                     // Here the panel is shown by hand, so currentMenu must be set by hand too;
                     // back uses it to decide what to put away. The settings and review rows set
                     // the field alone, so for them the main screen never left, and showing it
                     // again must still end at the rest positions.
                     m.HideMainMenu();
                     m.DisplayShopMenu();
                     m.currentMenu = CurrentMenu::shop;
                 },
                 CurrentMenu::shop, CurrentMenu::Main},
        BackCase{"progress",
                 [](MainMenuManager& m) {
                     m.HideMainMenu();
                     m.DisplayProgressMenu();
                     m.currentMenu = CurrentMenu::progress;
                 },
                 CurrentMenu::progress, CurrentMenu::Main},
        BackCase{"settings", [](MainMenuManager& m) { m.currentMenu = CurrentMenu::Settings; }, CurrentMenu::Settings,
                 CurrentMenu::Main},
        BackCase{"review", [](MainMenuManager& m) { m.currentMenu = CurrentMenu::reviewMessage; },
                 CurrentMenu::reviewMessage, CurrentMenu::Main}),
    [](const ::testing::TestParamInfo<BackCase>& param) {
        // GoogleTest does not accept spaces in parameterised test names, so "port levels" becomes
        // "port_levels".
        std::string name = param.param.name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST_F(MenuNavigation, TheBackKeyOnTheMainScreenQuits) {
    KnownPlayer();
    StartMenu();
    Settle();
    // Goes through the key path and not OnBackClicked(): on the main screen the key asks the
    // application to quit, while the button's handler does not.
    PressBackKey();
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(MenuNavigation, TheBackKeyElsewhereStepsBackWithoutQuitting) {
    KnownPlayer();
    MainMenuManager& m = StartMenu();
    Settle();
    // One level below the main screen, the key has to act as the back button does and leave the
    // quit request unset.
    m.OnPlayClicked();
    Settle();
    PressBackKey();
    EXPECT_EQ(m.currentMenu, CurrentMenu::Main);
    EXPECT_FALSE(Application::quitRequested());
}

TEST_F(MenuNavigation, UnderAModalMessageTheBackKeyDoesNothingAtAll) {
    KnownPlayer();
    MainMenuManager& m = StartMenu();
    Settle();
    // The three handlers run without a frame between them, so the message is opened while the
    // browser is still sliding in; Settle() then finishes everything together.
    m.OnCharacterBtnClick();
    m.OnNextCharacterClicked();
    m.OnSelectClicked();  // Eva costs 200 gold: the message says so
    Settle();
    // The dimming layer being active is what makes the message modal. Without it the checks below
    // would say nothing about blocking.
    ASSERT_TRUE(Find("Canvas/DropShadow")->activeSelf());
    StopAllVoices();
    PressBackKey();
    Settle();
    EXPECT_EQ(m.currentMenu, CurrentMenu::Character);
    EXPECT_FLOAT_EQ(ScaleOf("Canvas/Message"), 1) << "the message stays open";
    EXPECT_FALSE(Playing("back")) << "not even a sound";
    EXPECT_FALSE(Application::quitRequested());

    // The message's own button is the way out. Fading takes frames, and the layer is deactivated
    // at the end of the fade, so Settle() must come before the key is tried again.
    m.OnCloseBuyCharacterMessageClicked();
    Settle();
    EXPECT_FALSE(Find("Canvas/DropShadow")->activeSelf()) << "the layer switches off once faded";
    EXPECT_FLOAT_EQ(Find("Canvas/DropShadow")->GetComponent<ui::Image>()->color.a, 0);
    PressBackKey();
    EXPECT_EQ(m.currentMenu, CurrentMenu::Main) << "closed with its own button, back works again";
}

// --- slides ---------------------------------------------------------------------------------

TEST_F(MenuNavigation, HidingAndShowingTheMainScreenReturnsEveryButton) {
    KnownPlayer();
    MainMenuManager& m = StartMenu();
    Settle();
    m.HideMainMenu();
    Settle();
    // In this scene every button rests at zero, so these values are the hiding offsets themselves:
    // negative x leaves to the left, positive x to the right, negative y downwards. Bonus does not
    // move; it shrinks to 0.
    EXPECT_FLOAT_EQ(LocalPosition("Canvas/Characters").x, -250);
    EXPECT_FLOAT_EQ(LocalPosition("Canvas/Shop").x, 250);
    EXPECT_FLOAT_EQ(LocalPosition("Canvas/Settings").x, -100);
    EXPECT_FLOAT_EQ(LocalPosition("Canvas/Play").y, -152);
    EXPECT_FLOAT_EQ(LocalPosition("Canvas/Share").x, 100);
    EXPECT_FLOAT_EQ(ScaleOf("Canvas/Bonus"), 0);
    EXPECT_FLOAT_EQ(LocalPosition("Canvas/Progress").x, -700);
    m.DisplayMainMenu();
    Settle();
    for (const char* button : {"Characters", "Shop", "Settings", "Play", "Share", "Progress"})
        EXPECT_EQ(LocalPosition(std::string("Canvas/") + button), Vector3{}) << button;
    EXPECT_FLOAT_EQ(ScaleOf("Canvas/Bonus"), 1);
}

// A quick back while the browser is still sliding in used to leave the buttons where the
// slide had got to, and every further quick tap pushed them further.
TEST_F(MenuNavigation, ABackTapHalfwayThroughASlideStillEndsAtTheRestPositions) {
    KnownPlayer();
    MainMenuManager& m = StartMenu();
    Settle();
    // Taken from the settled menu, not written as a constant, because both detours move the
    // camera: the browser lifts it and the environments pull it forward.
    const Vector3 cameraRest = LocalPosition("Main Camera");
    // Each round opens the browser, goes back, opens the environments and goes back, cutting every
    // slide short. Three rounds let an error add up: a slide measured from the current position
    // instead of the rest position would drift further each time.
    for (int tap = 0; tap < 3; ++tap) {
        m.OnCharacterBtnClick();
        Frames(9);  // half of the 0.3 s slide
        // Guards the premise: if the back button were still at its hidden x of -100, no slide
        // would be under way to interrupt.
        ASSERT_NE(LocalPosition("Canvas/Back").x, -100) << "still on its way";
        m.OnBackClicked();
        Frames(9);
        m.OnPlayClicked();
        Frames(9);
        m.OnBackClicked();
    }
    Settle();
    EXPECT_EQ(m.currentMenu, CurrentMenu::Main);
    for (const char* button : {"Characters", "Shop", "Settings", "Play", "Share", "Progress"})
        EXPECT_EQ(LocalPosition(std::string("Canvas/") + button), Vector3{}) << button;
    // Rest depends on the menu: on the main screen the back button belongs at its hidden place, x
    // -100, and the browser's buttons at y -152, while the main buttons belong at zero.
    EXPECT_EQ(LocalPosition("Canvas/Back"), (Vector3{-100, 0, 0}));
    for (const char* button : {"Select", "Next", "Previous"})
        EXPECT_EQ(LocalPosition(std::string("Canvas/") + button), (Vector3{0, -152, 0})) << button;
    EXPECT_EQ(LocalPosition("Main Camera"), cameraRest);
    EXPECT_FLOAT_EQ(ScaleOf("Environments/ThePort"), 0);
}

TEST_F(MenuNavigation, TheCharacterMenuLiftsTheCameraAndSlidesTheBrowserIn) {
    KnownPlayer();
    MainMenuManager& m = StartMenu();
    Settle();
    m.OnCharacterBtnClick();
    Settle();
    EXPECT_EQ(m.currentMenu, CurrentMenu::Character);
    EXPECT_FLOAT_EQ(LocalPosition("Main Camera").y, 1.6f);
    EXPECT_FLOAT_EQ(LocalPosition("Canvas/Back").x, 0);
    EXPECT_FLOAT_EQ(LocalPosition("Canvas/Select").y, 0);
    EXPECT_FLOAT_EQ(ScaleOf("Canvas/Cards/Rio"), 1);
    // Even the farthest card is at full scale. Cards away from the middle are hidden by their
    // alpha, not by their size, so scale alone does not tell which one is visible.
    EXPECT_FLOAT_EQ(ScaleOf("Canvas/Cards/Thomas"), 1);
}

TEST_F(MenuNavigation, ThePlayButtonGlidesTheCameraForwardAndGrowsTheEnvironments) {
    KnownPlayer();
    MainMenuManager& m = StartMenu();
    Settle();
    m.OnPlayClicked();
    Settle();
    EXPECT_EQ(m.currentMenu, CurrentMenu::Environement);
    EXPECT_FLOAT_EQ(LocalPosition("Main Camera").z, -4);
    // The models' full size in this menu is 0.3, not 1; elsewhere they are scaled down to 0.
    EXPECT_FLOAT_EQ(ScaleOf("Environments/ThePort"), 0.3f);
    EXPECT_FLOAT_EQ(ScaleOf("Environments/TheForest"), 0.3f);
    EXPECT_FLOAT_EQ(LocalPosition("Canvas/Back").x, 0);
}

// --- the pointer on the models --------------------------------------------------------------

TEST_F(MenuNavigation, AShortTapOnThePortModelOpensItsLevelsAndAHeldPressOnlyTurnsIt) {
    KnownPlayer();
    MainMenuManager& m = StartMenu();
    Settle();
    m.OnPlayClicked();
    Settle();
    // Worked out after the camera has finished its glide. The same model projects to a different
    // pixel while the camera moves, and the presses would miss it.
    const Vector2 port = ScreenPointOf("Environments/ThePort/Model");
    // At 60 frames a second 12 frames last 12 / 60 = 0.2 s, and the 3 frames further down 0.05 s.
    // The limit between a tap and a held press has to lie between the two.
    PressAt(port, 12);  // 0.2 s
    EXPECT_EQ(m.currentMenu, CurrentMenu::Environement) << "a held press is a turn, not a tap";
    // The held press did reach the model and picked it for turning, so the unchanged menu is due
    // to the length of the press and not to a miss.
    EXPECT_EQ(m.previewSettings.objectToPreview.Get(), Find("Environments/ThePort/Model"));
    PressAt(port, 3);  // 0.05 s
    EXPECT_EQ(m.currentMenu, CurrentMenu::LevelsPort);
    Settle();
    EXPECT_FLOAT_EQ(ScaleOf("Environments/ThePort"), 0);
}

TEST_F(MenuNavigation, DraggingTurnsTheModelByTheSensitivityPerPixel) {
    KnownPlayer();
    MainMenuManager& m = StartMenu();
    Settle();
    // Ten frames and a drag of 10 pixels: 10 * 0.5 = 5 degrees around y. The tolerance allows for
    // rounding when the rotation is read back as Euler angles.
    PressAt(ScreenPointOf("Characters/Rio") + Vector2{0, 40}, 10, 10);
    EXPECT_EQ(m.previewSettings.objectToPreview.Get(), Find("Characters/Rio"));
    EXPECT_NEAR(Find("Characters/Rio")->localEulerAngles().y, 5.0f, 1e-3f) << "10 pixels at 0.5 degree each";
    // The release must clear the dragging state, or later pointer movement would go on turning the
    // model.
    EXPECT_FALSE(m.isDragging);
}

TEST_F(MenuNavigation, PressesReachNoModelOutsideThePreviewMenusOrUnderTheDimmingLayer) {
    KnownPlayer();
    MainMenuManager& m = StartMenu();
    Settle();
    const Vector2 rio = ScreenPointOf("Characters/Rio") + Vector2{0, 40};
    // Set directly, without opening the shop, so that camera and model stay where they were. The
    // same drag turns Rio by 5 degrees on the main screen, so 0 here comes from the menu alone.
    m.currentMenu = CurrentMenu::shop;
    PressAt(rio, 10, 10);
    EXPECT_FLOAT_EQ(Find("Characters/Rio")->localEulerAngles().y, 0) << "in the shop";
    m.currentMenu = CurrentMenu::Main;
    Find("Canvas/DropShadow")->SetActive(true);
    // An alpha of 0.01 can hardly be seen but must already block the press, which also covers the
    // first and last moments of a fade.
    Find("Canvas/DropShadow")->GetComponent<ui::Image>()->color.a = 0.01f;
    PressAt(rio, 10, 10);
    EXPECT_FLOAT_EQ(Find("Characters/Rio")->localEulerAngles().y, 0) << "the layer is slightly visible";
}

TEST_F(MenuNavigation, ATapOnAModelWithAnotherTagDoesNothing) {
    KnownPlayer();
    MainMenuManager& m = StartMenu();
    Settle();
    m.OnPlayClicked();
    Settle();
    // Sets the picked model by hand and calls the tap check directly, leaving the pointer out of
    // it. Rio is not an environment, so although the environments menu is open, no level list may
    // open.
    m.previewSettings.objectToPreview = Find("Characters/Rio");
    m.checkPreviewedObject();
    EXPECT_EQ(m.currentMenu, CurrentMenu::Environement);
}

}  // namespace
}  // namespace hm
