/*
 * Runs the level's HUD: bullet and enemy counters, the shape selector, the special-shot buttons,
 * pause, leaving the level and the volume sliders. The stocks live in the stored preferences,
 * while the armed modes and the chosen shape live in the player's objects; this class keeps the
 * two in step. Start drops modes and shapes that have no stock left, clicks then arm or choose
 * without paying, and OnPlayerShoot charges the stocks when a shot is fired. Slow motion is the
 * exception and is paid for at the click. UpdateControlValues redraws the counts after a charge.
 */
#include "hud/game_ui_controller.hpp"

#include <string>

#include "input/floating_joystick.hpp"
#include "level/game_manager.hpp"
#include "level/time_manager.hpp"
#include "platform/app/application.hpp"
#include "platform/assets/method_registry.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/core/input.hpp"
#include "platform/core/scene.hpp"
#include "platform/store/preference_store.hpp"
#include "platform/tween/tweens.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "player/player_controller.hpp"
#include "player/player_positions.hpp"
#include "player/player_shooting.hpp"
#include "profile/player_prefs_contoller.hpp"
#include "profile/player_prefs_keys.hpp"
#include "profile/zorvik_player_prefs.hpp"
#include "services/audio_manager.hpp"
#include "services/zorvik.hpp"

namespace hm {

HM_REGISTER_COMPONENT(GameUiController)
HM_REGISTER_METHOD(GameUiController, OnTrajectoryClicked)
HM_REGISTER_METHOD(GameUiController, OnSilenceBulletClicked)
HM_REGISTER_METHOD(GameUiController, OnSuperShootClicked)
HM_REGISTER_METHOD(GameUiController, OnSlowMotionClicked)
HM_REGISTER_METHOD(GameUiController, OnPauseButtonClicked)
HM_REGISTER_METHOD(GameUiController, OnResumeClicked)
HM_REGISTER_METHOD(GameUiController, OnRestartClicked)
HM_REGISTER_METHOD(GameUiController, OnNextLevelClicked)
HM_REGISTER_METHOD(GameUiController, OnMainMenuClicked)
HM_REGISTER_METHOD(GameUiController, OnMusicSliderChanged)
HM_REGISTER_METHOD(GameUiController, OnSoundsSliderChanged)

namespace {

using Keys = PlayerPrefsKeys;
using Prefs = ZorvikPlayerPrefs;

// The path of a mode button's stock count below the button.
constexpr std::string_view kCountPath = "button/Image/count";
// The mark a selector node shows while its shape has no stock left.
constexpr std::string_view kNotAvailable = "not_available";
// The main menu's build index.
constexpr int kMainMenuScene = 0;

// A snapshot of the stocks. It does not follow later writes to the preferences, so code that has
// spent something must read again for fresh numbers.
struct Stocks {
    int silence = 0, reflected = 0, curved = 0, slowmotion = 0, superShoot = 0;

    static Stocks Read() {
        // The values fill the fields by position, so this list must keep the order in which the
        // fields are declared.
        return {Prefs::GetInt(Keys::SilenceShoots), Prefs::GetInt(Keys::ReflectedShoots), Prefs::GetInt(Keys::CurvedShoots),
                Prefs::GetInt(Keys::Slowmotion), Prefs::GetInt(Keys::SuperShoot)};
    }
};

// Null when there is no player or the player has no shooting part; callers check for that before
// they touch a mode flag.
PlayerShooting* Shooting() {
    PlayerController* player = PlayerController::Instance.Get();
    return player ? player->Shooting() : nullptr;
}

void SetText(ui::Text* text, int value) {
    if (text) text->text = std::to_string(value);
}

// Each step of the lookup may come up empty: a button without a text at kCountPath just shows no
// count.
void SetCountBelow(const Ref<Node>& button, int value) {
    const Node* node = button.Get();
    const Node* count = node ? node->Find(kCountPath) : nullptr;
    SetText(count ? count->GetComponent<ui::Text>() : nullptr, value);
}

void MarkNotAvailable(const Ref<Node>& button, bool unavailable) {
    const Node* node = button.Get();
    if (Node* mark = node ? node->FindChild(kNotAvailable) : nullptr) mark->SetActive(unavailable);
}

// The child whose scale shows a mode: 1 when armed, 0 when off, in between while a tween runs.
Node* FillOf(const Ref<Node>& button) {
    const Node* node = button.Get();
    return node ? node->FindChild("Fill") : nullptr;
}

// Any scale other than zero counts as armed, which includes a fill that is still growing or
// shrinking.
bool IsArmed(const Node& fill) { return fill.localScale() != Vector3::zero(); }

void PlayMenuClicked() {
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlayMenuClicked();
}

}  // namespace

void GameUiController::Awake() { RegisterInstance(this); }

void GameUiController::Start() {
    // The kept shape here and the modes further down are checked against the stock at the start,
    // so that the first shot OnPlayerShoot charges has stock behind it.
    SetLastUserTrajectoryType();
    InitBullets();
    floatingJoystick = scene().FindObjectOfType<FloatingJoystick>();
    UpdateControlValues();
    if (PlayerController* player = PlayerController::Instance.Get())
        player->onPlayerShootCallback.Add(this, [this] { OnPlayerShoot(); });
    if (PlayerShooting* shooting = Shooting()) {
        InitModeFill(commonUiElements.ButtonSilence, Keys::SilenceShoots, shooting->IsInSilenceMode);
        InitModeFill(commonUiElements.ButtonSuperBullet, Keys::SuperShoot, shooting->IsInSuperShootMode);
    }
    UpdateEnemyCountValues();
    // The countdown ring starts as a finished slow motion leaves it: full while stock is left.
    if (const Node* slow = commonUiElements.Slowotion.Get())
        if (ui::Image* ring = slow->GetComponentInChildren<ui::Image>())
            ring->fillAmount = Prefs::GetInt(Keys::Slowmotion) >= 1 ? 1.0f : 0.0f;
    // A window that loses focus pauses the level; resuming stays the player's choice.
    Application::focusLost().Add(this, [this] {
        // Only a running level is paused, so losing focus during a pause changes nothing. No
        // button was pressed, hence no click sound.
        const GameManager* manager = GameManager::Instance.Get();
        if (manager && manager->gameState == GameState::InGame) Pause(false);
    });
}

void GameUiController::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) OnOSBackClicked();
}

// --- counters ---------------------------------------------------------------------------

void GameUiController::InitBullets() {
    ShowBulletCount();
    Node* icons = bulletCountSettings.IconsContainer.Get();
    if (!icons) return;
    // The icon is looked up by the selected character's name, so the child nodes must be named
    // after the characters; without a match no icon is switched on here.
    if (Node* icon = icons->FindChild(PlayerPrefsContoller::GetSelectedCharacterName())) icon->SetActive(true);
}

void GameUiController::ShowBulletCount() {
    // The level settings hold the real number and bulletCount_ is a copy of it. Without a manager
    // the copy keeps its last value.
    if (GameManager* manager = GameManager::Instance.Get()) bulletCount_ = manager->levelSettings.RemainingBullets;
    const Node* label = bulletCountSettings.Text.Get();
    SetText(label ? label->GetComponentInChildren<ui::Text>(true) : nullptr, bulletCount_);
}

void GameUiController::RefreshBulletCount() {
    // Without a manager the count cannot be read from the level, and an old 0 must not start the
    // loss below.
    if (!GameManager::Instance) return;
    ShowBulletCount();
    if (bulletCount_ != 0) return;

    if (FloatingJoystick* joystick = floatingJoystick.Get()) joystick->node().SetActive(false);
    // The loss comes in two steps, three seconds in all: after 2 s a player who has finished the
    // level ends the chain, otherwise the loss follows 1 s later. Without a player the check is
    // passed over and the loss still comes.
    Zorvik::ExecuteAfterTime(*this, 2.0f, [this] {
        PlayerController* player = PlayerController::Instance.Get();
        if (player && player->IsAllEnemiesEliminatedAndLevelFinish()) return;
        Zorvik::ExecuteAfterTime(*this, 1.0f, [this] { LoseUnlessFinished(); });
    });
}

void GameUiController::LoseUnlessFinished() {
    // The loss goes to the level manager's HUD, which is this one in every sound level.
    GameManager* manager = GameManager::Instance.Get();
    // With no manager, or a manager that has no HUD, this HUD takes the loss itself.
    GameUiController* hud = manager ? manager->gameUiController() : nullptr;
    (hud ? hud : this)->PlayerLose();
}

void GameUiController::UpdateEnemyCountValues() {
    // Counted afresh from the scene instead of being lowered by one, so a repeated call cannot
    // make the number drift.
    enemyCount_ = PlayerPositions::EnemiesLeft(scene());
    SetText(enemyCountSettings.text.Get(), enemyCount_);
}

// --- trajectory selector -----------------------------------------------------------------

void GameUiController::HideAllTrajectoryButtons() {
    for (const Ref<Node>* button : {&trajectoryTypeButtons.LinearTrajectoryBtn, &trajectoryTypeButtons.ReflectedTrajectoryBtn,
                                    &trajectoryTypeButtons.CurvedTrajectoryBtn, &trajectoryTypeButtons.CurvedTrajectoryInvertedBtn})
        if (Node* node = button->Get()) node->SetActive(false);
}

void GameUiController::ShowTrajectoryButton(const Ref<Node>& button) {
    // All the shape buttons go off first, so one at most is showing afterwards, whatever was on
    // before.
    HideAllTrajectoryButtons();
    if (Node* node = button.Get()) node->SetActive(true);
}

void GameUiController::SetLastUserTrajectoryType() {
    PlayerController* player = PlayerController::Instance.Get();
    // The shape is kept from the last level: one this level cannot fire (its stock has run
    // out since, or this character has no reflective shots) falls back to straight, so no
    // shot is fired that the stock does not pay for.
    if (player) {
        const Stocks stock = Stocks::Read();
        const TrajectoryType kept = player->GetTrajectoryType();
        const bool reflectiveLost = kept == TrajectoryType::Reflective &&
                                    (stock.reflected < 1 || !PlayerPrefsContoller::IsCurrentPlayerCanUseReflective());
        const bool curvedLost = kept == TrajectoryType::Curved && stock.curved < 1;
        if (reflectiveLost || curvedLost) player->SetTrajectoryType(TrajectoryType::Linear);
    }
    // Read again after the fallback above, so the selector shows the straight button when the kept
    // shape was given up. Without a player the type is Linear, which is why the curved case may
    // use `player` unchecked.
    const TrajectoryType type = player ? player->GetTrajectoryType() : TrajectoryType::Linear;
    switch (type) {
        case TrajectoryType::Reflective: ShowTrajectoryButton(trajectoryTypeButtons.ReflectedTrajectoryBtn); break;
        case TrajectoryType::Curved:
            ShowTrajectoryButton(player->GetTrajectoryCurvedDirection() == TrajectoryCurveDirection::Right
                                     ? trajectoryTypeButtons.CurvedTrajectoryInvertedBtn
                                     : trajectoryTypeButtons.CurvedTrajectoryBtn);
            break;
        case TrajectoryType::Linear: ShowTrajectoryButton(trajectoryTypeButtons.LinearTrajectoryBtn); break;
    }
}

void GameUiController::OnTrajectoryClicked(int type) {
    PlayerController* player = PlayerController::Instance.Get();
    const Stocks stock = Stocks::Read();
    // The button appears even without stock, so the selector can move on to the next shape, but
    // the player then keeps the shape chosen before. With 0 curved shots and a straight shape set,
    // the click shows the curved button and shots stay straight.
    auto chooseCurved = [&](const Ref<Node>& button, TrajectoryCurveDirection direction) {
        ShowTrajectoryButton(button);
        if (stock.curved < 1 || !player) return;
        player->SetTrajectoryType(TrajectoryType::Curved);
        player->SetTrajectoryCurvedDirection(direction);
    };
    const bool reflectiveAllowed = PlayerPrefsContoller::IsCurrentPlayerCanUseReflective();
    // The number says which step of the selector was clicked and is not a TrajectoryType: 0 leads
    // to reflective, 1 and 2 to the left and right curve, 3 back to straight. For a character
    // without reflective shots 0 goes directly to the left curve and 1 does nothing.
    switch (type) {
        case 0:
            if (!reflectiveAllowed) {
                chooseCurved(trajectoryTypeButtons.CurvedTrajectoryBtn, TrajectoryCurveDirection::Left);
                break;
            }
            ShowTrajectoryButton(trajectoryTypeButtons.ReflectedTrajectoryBtn);
            if (stock.reflected >= 1 && player) player->SetTrajectoryType(TrajectoryType::Reflective);
            break;
        case 1:
            if (reflectiveAllowed) chooseCurved(trajectoryTypeButtons.CurvedTrajectoryBtn, TrajectoryCurveDirection::Left);
            break;
        case 2: chooseCurved(trajectoryTypeButtons.CurvedTrajectoryInvertedBtn, TrajectoryCurveDirection::Right); break;
        case 3:
            ShowTrajectoryButton(trajectoryTypeButtons.LinearTrajectoryBtn);
            if (player) player->SetTrajectoryType(TrajectoryType::Linear);
            break;
        default: break;
    }
}

void GameUiController::UpdateControlValues() {
    const Stocks stock = Stocks::Read();
    MarkNotAvailable(trajectoryTypeButtons.ReflectedTrajectoryBtn, stock.reflected == 0);
    // Left and right curves draw on the same stock, so both buttons get the same mark and the same
    // number.
    MarkNotAvailable(trajectoryTypeButtons.CurvedTrajectoryBtn, stock.curved == 0);
    MarkNotAvailable(trajectoryTypeButtons.CurvedTrajectoryInvertedBtn, stock.curved == 0);
    SetText(trajectoryTypeButtons.ReflectedCount.Get(), stock.reflected);
    SetText(trajectoryTypeButtons.CurvedLeftCount.Get(), stock.curved);
    SetText(trajectoryTypeButtons.CurvedRightCount.Get(), stock.curved);
    SetCountBelow(commonUiElements.Slowotion, stock.slowmotion);
    SetCountBelow(commonUiElements.ButtonSilence, stock.silence);
    SetCountBelow(commonUiElements.ButtonSuperBullet, stock.superShoot);
}

// --- special modes -----------------------------------------------------------------------

void GameUiController::InitModeFill(const Ref<Node>& button, std::string_view stockKey, bool& mode) {
    // A mode left armed by the last level with no stock left now is switched off with its
    // fill, so no shot is fired in a mode the button shows as off (and never paid for).
    mode = mode && Prefs::GetInt(stockKey) > 0;
    // Set at once, without a tween, as this is the state the level opens with. `mode` refers to
    // the flag inside PlayerShooting, so the line above has already changed the player too.
    if (Node* fill = FillOf(button)) fill->SetLocalScale(Vector3::one() * (mode ? 1.0f : 0.0f));
}

// The fill's scale decides the direction, not the flag. Switching off works even with no stock
// left; only arming looks at the stock. Without a fill the click does nothing, as the button could
// not show its state.
void GameUiController::ToggleMode(const Ref<Node>& button, std::string_view stockKey, bool& mode) {
    Node* fill = FillOf(button);
    if (!fill) return;
    if (IsArmed(*fill)) {
        DisarmMode(button, mode);
        return;
    }
    // Arming uses no stock: the stock is spent when a shot is fired.
    if (Prefs::GetInt(stockKey) <= 0) return;
    Tweens::Scale(*fill, 1, 2 * commonUiElements.transitionSpeed);
    mode = true;
}

// Serves both a second click and OnPlayerShoot, when the last piece of stock is spent. The flag is
// cleared even if the button has no fill, so the mode ends either way.
void GameUiController::DisarmMode(const Ref<Node>& button, bool& mode) {
    if (Node* fill = FillOf(button)) Tweens::Scale(*fill, 0, 2 * commonUiElements.transitionSpeed);
    mode = false;
}

void GameUiController::OnSilenceBulletClicked() {
    const PlayerController* player = PlayerController::Instance.Get();
    PlayerShooting* shooting = Shooting();
    // Silence cannot be switched while the player is in the Pick state; the super shot has no such
    // limit.
    if (!player || !shooting || player->State() == PlayerState::Pick) return;
    ToggleMode(commonUiElements.ButtonSilence, Keys::SilenceShoots, shooting->IsInSilenceMode);
}

void GameUiController::OnSuperShootClicked() {
    if (PlayerShooting* shooting = Shooting())
        ToggleMode(commonUiElements.ButtonSuperBullet, Keys::SuperShoot, shooting->IsInSuperShootMode);
}

void GameUiController::OnSlowMotionClicked() {
    const GameManager* manager = GameManager::Instance.Get();
    TimeManager* time = manager ? manager->timeManager.Get() : nullptr;
    if (!time) return;
    // A second press stops the slow motion; the use already spent is not given back.
    if (time->IsInSlowmotion) {
        time->StopSlowMotion();
        return;
    }
    // The stock is read and spent under one lock, as another game on this profile may spend too.
    PreferenceStore::Transaction transaction(Prefs::Store());
    const int stock = Prefs::GetInt(Keys::Slowmotion);
    if (stock <= 0) return;
    const Node* button = commonUiElements.Slowotion.Get();
    // The image found below the button is the countdown ring, by the same lookup that Start uses
    // to fill it.
    time->DoSlowmotion(button ? button->GetComponentInChildren<ui::Image>() : nullptr);
    Prefs::SetInt(Keys::Slowmotion, stock - 1);
    UpdateControlValues();
}

// Pays for the shot just fired, which can cost one piece each of silence, super and its shape. A
// silenced curved shot with 1 silence and 3 curved left writes 0 and 2, switches silence off and
// keeps the curved shape. Modes and shape are read as they stand now, so they must still be those
// of the shot when the callback runs.
void GameUiController::OnPlayerShoot() {
    PlayerController* player = PlayerController::Instance.Get();
    PlayerShooting* shooting = Shooting();
    if (!player || !shooting) return;
    PreferenceStore::Transaction transaction(Prefs::Store());
    // One snapshot serves all the sums below: each stock is written at most once from it, so no
    // write depends on another.
    const Stocks before = Stocks::Read();
    const bool silenced = shooting->IsInSilenceMode;
    const bool super = shooting->IsInSuperShootMode;
    if (silenced) Prefs::SetInt(Keys::SilenceShoots, before.silence - 1);
    if (super) Prefs::SetInt(Keys::SuperShoot, before.superShoot - 1);
    if (player->GetTrajectoryType() == TrajectoryType::Reflective) {
        Prefs::SetInt(Keys::ReflectedShoots, before.reflected - 1);
        if (before.reflected - 1 <= 0) player->SetTrajectoryType(TrajectoryType::Linear);
    }
    // A reflective shot that used up its stock has become Linear by now and does not match here,
    // so no shot pays for two shapes.
    if (player->GetTrajectoryType() == TrajectoryType::Curved) {
        Prefs::SetInt(Keys::CurvedShoots, before.curved - 1);
        if (before.curved - 1 <= 0) player->SetTrajectoryType(TrajectoryType::Linear);
    }
    if (silenced && before.silence - 1 <= 0) DisarmMode(commonUiElements.ButtonSilence, shooting->IsInSilenceMode);
    if (super && before.superShoot - 1 <= 0) DisarmMode(commonUiElements.ButtonSuperBullet, shooting->IsInSuperShootMode);
    // The selector keeps showing a shape that ran out, now with its "not_available" mark.
    UpdateControlValues();
}

// --- pause -------------------------------------------------------------------------------

void GameUiController::OnPauseButtonClicked() { Pause(true); }

// Shared by the pause button, the Escape key and the loss of focus; the last one passes false and
// stays silent.
void GameUiController::Pause(bool withClick) {
    GameManager* manager = GameManager::Instance.Get();
    // A settled level shows its end panel; pausing there would only freeze the reveal.
    if (!manager || outcome_ != LevelOutcome::None) return;
    if (withClick) PlayMenuClicked();
    manager->SetGameState(GameState::InMenu);
    const float t = commonUiElements.transitionSpeed;
    if (ui::Image* backdrop = commonUiElements.MenuBackdrop.Get()) {
        currentSequence.Kill();  // a resume fade still running would hide it again
        backdrop->node().SetActive(true);
        Tweens::ColorTo(*backdrop, Color{0, 0, 0, 0.7f}, t).SetUpdate(true);
    }
    if (Node* panel = commonUiElements.PauseMenuPanel.Get()) Tweens::Scale(*panel, 1, t).SetUpdate(true);
}

void GameUiController::OnResumeClicked() {
    GameManager* manager = GameManager::Instance.Get();
    if (!manager) return;
    manager->SetGameState(GameState::InGame);
    PlayMenuClicked();
    const float t = commonUiElements.transitionSpeed;
    if (Node* panel = commonUiElements.PauseMenuPanel.Get()) Tweens::Scale(*panel, 0, t).SetUpdate(true);
    ui::Image* backdrop = commonUiElements.MenuBackdrop.Get();
    if (!backdrop) return;
    Node* backdropNode = &backdrop->node();
    // Kept in currentSequence so that Pause and LeaveTo can cut it off. The node is switched off
    // by the callback after the fade, since doing it earlier would hide the fade itself.
    currentSequence = Tweens::NewSequence();
    currentSequence.Append(Tweens::ColorTo(*backdrop, Color{0, 0, 0, 0}, t).SetUpdate(true))
        .AppendCallback(*backdropNode, [backdropNode] { backdropNode->SetActive(false); });
    currentSequence.SetUpdate(true);
}

void GameUiController::OnOSBackClicked() {
    const GameManager* manager = GameManager::Instance.Get();
    if (!manager) return;
    if (manager->gameState == GameState::InGame)
        OnPauseButtonClicked();
    else
        OnResumeClicked();
}

// --- leaving the level -------------------------------------------------------------------

void GameUiController::LeaveTo(int buildIndex, bool withClick) {
    // Ends a resume fade that is still running, and with it the callback that would act on the
    // backdrop of the scene being left.
    currentSequence.Kill();
    if (withClick) PlayMenuClicked();
    SceneManager::LoadScene(buildIndex);
}

void GameUiController::OnRestartClicked() {
    // A level started from its file has no build index to load again: its file is loaded.
    const Scene& level = scene();
    if (level.buildIndex() < 0 && !level.path().empty()) {
        currentSequence.Kill();
        PlayMenuClicked();
        SceneManager::LoadSceneFile(level.path());
        return;
    }
    LeaveTo(level.buildIndex(), true);
}

// Levels follow one another in build order. From a build index of -1 this gives 0, the main menu's
// scene.
void GameUiController::OnNextLevelClicked() { LeaveTo(scene().buildIndex() + 1, true); }

void GameUiController::OnMainMenuClicked() { LeaveTo(kMainMenuScene, false); }

// --- volumes -----------------------------------------------------------------------------

void GameUiController::OnMusicSliderChanged(float value) {
    // The choice is stored as well as applied, so it is kept even when no audio manager is there
    // to hear it.
    PlayerPrefsContoller::SetMusicVolume(value);
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->SetMusicVolume(value);
}

void GameUiController::OnSoundsSliderChanged(float value) {
    PlayerPrefsContoller::SetSoundsVolume(value);
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->soundsVolume = value;
}

const char* GameUiController::OutcomeName(LevelOutcome outcome) {
    switch (outcome) {
        case LevelOutcome::Won: return "won";
        case LevelOutcome::Lost: return "lost";
        case LevelOutcome::None: break;
    }
    // Reached for None and for a value outside the enum alike, so the result is never null. The
    // names are string literals, and a caller must not free them.
    return "none";
}

}  // namespace hm
