// The level's end on the HUD: PlayerWin and PlayerLose settle the score, the stars, the gold
// and the profile the moment they run; only the end panel's reveal is animated afterwards.
//
// The reveal is one sequence of steps, each a scale of a node from 0 to 1 (a base time T,
// the score and gold lines T/2) with its sound played as it starts:
//   win:  panel, a star per star earned (star sound), headline and rating word (rating
//         sound), score and gold lines (pop);
//   loss: panel, "Mission Failed" and `bad` (rating sound), score and gold lines (pop).
#include <string>

#include "hud/game_ui_controller.hpp"
#include "hud/level_score.hpp"
#include "level/game_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/tween/tweens.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "profile/player_prefs_contoller.hpp"
#include "services/audio_manager.hpp"

namespace hm {
namespace {

using Sound = void (AudioManager::*)();

void SetText(const Ref<ui::Text>& text, const std::string& value) {
    if (ui::Text* t = text.Get()) t->text = value;
}

std::string ScoreLine(int score) { return std::to_string(score) + ".00"; }

// Appends "play `sound`, then scale `node` to 1 over `duration`" to the reveal. A node the
// scene left out keeps its time, so the later steps stay where the timeline puts them.
void AppendReveal(Sequence& sequence, const Object& owner, const Ref<Node>& node, float duration, Sound sound) {
    sequence.AppendCallback(owner, [sound] {
        if (AudioManager* audio = AudioManager::Instance.Get()) (audio->*sound)();
    });
    if (Node* target = node.Get())
        sequence.Append(Tweens::Scale(*target, 1, duration));
    else
        sequence.AppendInterval(duration);
}

}  // namespace

bool GameUiController::Settle(LevelOutcome outcome) {
    if (outcome_ != LevelOutcome::None) {
        Log::Info(std::string("Level already ") + OutcomeName(outcome_) + ": a later " +
                  (outcome == LevelOutcome::Won ? "win" : "loss") + " changes nothing");
        return false;
    }
    outcome_ = outcome;
    Log::Info(std::string("Level ") + OutcomeName(outcome));
    return true;
}

void GameUiController::RevealOverlay() {
    Node* overlay = endLevelMenu.LevelEndOverlayPanel.Get();
    if (!overlay) return;
    overlay->SetActive(true);
    if (ui::Image* image = overlay->GetComponent<ui::Image>())
        Tweens::ColorTo(*image, Color{1, 1, 1, 0.5f}, endLevelMenu.transitionTime);
}

int GameUiController::AddRemainingBulletBonus() {
    GameManager* manager = GameManager::Instance.Get();
    if (!manager) return 0;
    GameManager::LevelSettings& level = manager->levelSettings;
    level.Score = LevelScore::FinalScore(level.Score, level.RemainingBullets, manager->scoreList.RemainingBullet);
    return level.Score;
}

Sequence GameUiController::BuildRevealSequence(int stars) {
    const EndLevelMenu& menu = endLevelMenu;
    const float t = menu.transitionTime;
    Sequence sequence = Tweens::NewSequence();
    if (Node* panel = menu.levelEndPanel.Get())
        sequence.Append(Tweens::Scale(*panel, 1, t));
    else
        sequence.AppendInterval(t);
    if (stars == 0) {
        AppendReveal(sequence, *this, menu.levelCompleteText, t, &AudioManager::PlayRatingAudio);
        AppendReveal(sequence, *this, menu.bad, t, &AudioManager::PlayRatingAudio);
    } else {
        const Ref<Node>* starNodes[] = {&menu.starOne, &menu.starTwo, &menu.starThree};
        for (int i = 0; i < stars && i < 3; ++i) AppendReveal(sequence, *this, *starNodes[i], t, &AudioManager::PlayStarSound);
        AppendReveal(sequence, *this, menu.levelCompleteText, t, &AudioManager::PlayRatingAudio);
        const Ref<Node>& rating = stars == 1 ? menu.good : stars == 2 ? menu.nice : menu.excellent;
        AppendReveal(sequence, *this, rating, t, &AudioManager::PlayRatingAudio);
    }
    AppendReveal(sequence, *this, menu.scoreTextHolder, t / 2, &AudioManager::PlayUiPop);
    AppendReveal(sequence, *this, menu.goldTextHolder, t / 2, &AudioManager::PlayUiPop);
    return sequence;
}

void GameUiController::OfferNextLevelIfAllowed(int level) {
    const LevelScore::LevelLimits limits{endLevelMenu.MaxLevels, endLevelMenu.MaxPortLevels, endLevelMenu.MaxForestLevels};
    // Read after this win is saved, so the win that completes the port's three-star set
    // counts its own stars.
    if (!LevelScore::OffersNextLevel(level, limits, PlayerPrefsContoller::GetCurrentStars())) return;
    const Node* button = endLevelMenu.btnNextLevel.Get();
    if (ui::Button* next = button ? button->GetComponent<ui::Button>() : nullptr) next->interactable = true;
}

void GameUiController::PlayerWin() {
    if (!Settle(LevelOutcome::Won)) return;
    RevealOverlay();
    const int score = AddRemainingBulletBonus();
    const GameManager* manager = GameManager::Instance.Get();
    const int two = manager ? manager->levelSettings.twoStarsScore : 0;
    const int three = manager ? manager->levelSettings.threeStarsScore : 0;
    stars_ = LevelScore::Stars(score, two, three);
    goldReward_ = LevelScore::GoldReward(score);
    SetText(endLevelMenu.scoreText, ScoreLine(score));
    SetText(endLevelMenu.goldText, "+ " + std::to_string(goldReward_));
    currentSequence = BuildRevealSequence(stars_);

    const int level = scene().buildIndex();
    PlayerPrefsContoller::SaveLevelWin(level, stars_, goldReward_);
    OfferNextLevelIfAllowed(level);
}

void GameUiController::PlayerLose() {
    if (!Settle(LevelOutcome::Lost)) return;
    RevealOverlay();
    const int score = AddRemainingBulletBonus();
    SetText(endLevelMenu.goldText, "+0");
    SetText(endLevelMenu.scoreText, ScoreLine(score));
    if (const Node* headline = endLevelMenu.levelCompleteText.Get())
        if (ui::Text* text = headline->GetComponentInChildren<ui::Text>(true)) text->text = "Mission Failed";
    currentSequence = BuildRevealSequence(0);
    PlayerPrefsContoller::CountPlayedGame();
}

bool GameUiController::nextLevelOffered() const {
    const Node* button = endLevelMenu.btnNextLevel.Get();
    const ui::Button* next = button ? button->GetComponent<ui::Button>() : nullptr;
    return next && next->interactable;
}

}  // namespace hm
