// The level's end on the shipped HUD: a win scores, rates, pays and saves the moment it
// happens and only then reveals the panel in its timeline; a loss says "Mission Failed" and
// saves only the played game; a level settles once; the next-level rule with the profile.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "hud/game_ui_controller.hpp"
#include "platform/app/run_summary.hpp"
#include "support/hud_level.hpp"

namespace hm {
namespace {

using Keys = PlayerPrefsKeys;

class LevelEnd : public testing::HudLevelTest {
protected:
    static int Gold() { return Stock(Keys::GoldCoins); }
    static int PlayedGames() { return Stock(Keys::PlayedGames); }
    static int ReachedLevel() { return PlayerPrefsContoller::GetReachedLevel(); }
    static int LevelStars(int level) { return PlayerPrefsContoller::GetLevelStars(level); }
};

TEST_F(LevelEnd, AWinIsScoredPaidAndSavedAtOnceBeforeThePanelMoves) {
    // 20 points and 3 bullets left at 100 each: 320, two stars, 2 gold.
    GameUiController& hud = Start({.remainingBullets = 3, .score = 20});
    hud.PlayerWin();

    EXPECT_EQ(Manager().levelSettings.Score, 320);
    EXPECT_EQ(TextAt("LevelEndPanel/Score/Value"), "320.00");
    EXPECT_EQ(TextAt("LevelEndPanel/Gold/Value"), "+ 2");
    EXPECT_EQ(TextAt("LevelEndPanel/LevelComplete"), "Mission Complete") << "the scene's win headline";
    EXPECT_EQ(hud.stars(), 2);
    EXPECT_EQ(hud.goldReward(), 2);
    EXPECT_TRUE(hud.nextLevelOffered());

    EXPECT_EQ(ReachedLevel(), 2);
    EXPECT_EQ(LevelStars(1), 2);
    EXPECT_EQ(Gold(), 22);
    EXPECT_EQ(PlayedGames(), 1);

    EXPECT_EQ(ScaleOf("LevelEndPanel"), 0) << "nothing has moved yet";
    EXPECT_TRUE(Hud("LevelEndOverlay")->activeSelf());

    const Json summary = RunSummary::Build("hud", 1, 0.01);
    EXPECT_EQ(summary["outcome"], "won");
    EXPECT_EQ(summary["stars"], 2);
    EXPECT_EQ(summary["gold_reward"], 2);
    EXPECT_EQ(summary["next_level_offered"], true);
    EXPECT_EQ(summary["score"], 320);
}

TEST_F(LevelEnd, ALossSaysMissionFailedAndSavesOnlyThePlayedGame) {
    GameUiController& hud = Start({.remainingBullets = 3, .score = 20});
    hud.PlayerLose();

    EXPECT_EQ(Manager().levelSettings.Score, 320) << "the bullets left count on a loss too";
    EXPECT_EQ(TextAt("LevelEndPanel/Score/Value"), "320.00");
    EXPECT_EQ(TextAt("LevelEndPanel/Gold/Value"), "+0");
    EXPECT_EQ(TextAt("LevelEndPanel/LevelComplete"), "Mission Failed");
    EXPECT_EQ(hud.stars(), 0);
    EXPECT_EQ(hud.goldReward(), 0);
    EXPECT_FALSE(hud.nextLevelOffered());

    EXPECT_EQ(ReachedLevel(), 1);
    EXPECT_EQ(LevelStars(1), 0);
    EXPECT_EQ(Gold(), 20);
    EXPECT_EQ(PlayedGames(), 1);
}

TEST_F(LevelEnd, AWinWithANegativeScorePaysNothingAndStillEarnsAStar) {
    GameUiController& hud = Start({.remainingBullets = 1, .score = -500});
    hud.PlayerWin();
    EXPECT_EQ(TextAt("LevelEndPanel/Score/Value"), "-400.00");
    EXPECT_EQ(TextAt("LevelEndPanel/Gold/Value"), "+ 0");
    EXPECT_EQ(Gold(), 20);
    EXPECT_EQ(LevelStars(1), 1);
    EXPECT_EQ(ReachedLevel(), 2);
}

// A guard catching the player during the win's two seconds, or the last bullet's loss
// arriving after the win: the first end stands and nothing is shown or written again.
TEST_F(LevelEnd, ALevelSettlesOnce) {
    GameUiController& hud = Start({.remainingBullets = 3, .score = 20});
    hud.PlayerWin();
    hud.PlayerLose();
    hud.PlayerWin();
    Seconds(3);

    EXPECT_EQ(hud.outcome(), LevelOutcome::Won);
    EXPECT_EQ(Manager().levelSettings.Score, 320) << "the bonus is added once";
    EXPECT_EQ(Gold(), 22) << "paid once";
    EXPECT_EQ(PlayedGames(), 1);
    EXPECT_EQ(TextAt("LevelEndPanel/LevelComplete"), "Mission Complete");
    EXPECT_EQ(TextAt("LevelEndPanel/Gold/Value"), "+ 2");
    EXPECT_EQ(ScaleOf("LevelEndPanel/Ratings/Bad"), 0) << "no lost panel over the won one";
    EXPECT_EQ(ScaleOf("LevelEndPanel/Ratings/Nice"), 1);
}

TEST_F(LevelEnd, TheOutOfBulletsLossAfterAWinChangesNothing) {
    GameUiController& hud = Start({.remainingBullets = 1, .firstPositionEnemies = 1});
    Manager().levelSettings.RemainingBullets = 0;
    hud.RefreshBulletCount();
    hud.PlayerWin();  // the win arrives first, with the position still counted as guarded
    Seconds(3.5f);
    EXPECT_EQ(hud.outcome(), LevelOutcome::Won);
    EXPECT_EQ(PlayedGames(), 1);
    EXPECT_EQ(TextAt("LevelEndPanel/LevelComplete"), "Mission Complete");
}

TEST_F(LevelEnd, WinningAnOlderLevelAgainKeepsTheReachedLevelAndTheBestStarsAndPays) {
    ZorvikPlayerPrefs::SetInt(Keys::ThePortMaxLevel, 5);
    ZorvikPlayerPrefs::SetInt(PlayerPrefsContoller::LevelStarsKey(2), 3);
    // Level 2 won again with one star and 2 gold (300 points).
    GameUiController& hud = Start({.buildIndex = 2, .remainingBullets = 3, .score = 0, .twoStarsScore = 350});
    hud.PlayerWin();
    EXPECT_EQ(hud.stars(), 1);
    EXPECT_EQ(ReachedLevel(), 5);
    EXPECT_EQ(LevelStars(2), 3);
    EXPECT_EQ(Gold(), 22);
}

// A level started from its file has no build index (-1): it is paid and counted, but it offers
// no next level and keeps its stars under no level key (there is no "Level_-1").
TEST_F(LevelEnd, ALevelStartedFromItsFileOffersNoNextLevelAndKeepsNoStars) {
    GameUiController& hud = Start({.buildIndex = -1, .remainingBullets = 3, .score = 20});
    hud.PlayerWin();
    EXPECT_EQ(hud.stars(), 2);
    EXPECT_FALSE(hud.nextLevelOffered());
    EXPECT_FALSE(ZorvikPlayerPrefs::HasKey(PlayerPrefsContoller::LevelStarsKey(-1)));
    EXPECT_FALSE(ZorvikPlayerPrefs::HasKey(PlayerPrefsContoller::LevelStarsKey(0)));
    EXPECT_EQ(ReachedLevel(), 1) << "no level of the list was won";
    EXPECT_EQ(Gold(), 22);
    EXPECT_EQ(PlayedGames(), 1);
    EXPECT_EQ(RunSummary::Build("hud", 1, 0.01)["next_level_offered"], false);
}

// Port levels 1 to 10: winning level 10 goes on to the forest only with all thirty port
// stars, and this win's own stars count towards them.
TEST_F(LevelEnd, TheLastPortLevelOffersTheForestWhenThisWinCompletesEveryPortStar) {
    struct Case {
        const char* what;
        int savedLastLevelStars;
        int scoreForStars;  // 0 one star, 300 two, 400 three (with no bullets left)
        bool offered;
    };
    const Case cases[] = {
        {"this win's three stars complete the set", 0, 400, true},
        {"two stars leave the set short", 0, 300, false},
        {"three stars saved before, one now: the best counts", 3, 0, true},
    };
    for (const Case& c : cases) {
        ZorvikPlayerPrefs::SetInt(Keys::ThePortMaxLevel, 10);
        for (int level = 1; level <= 9; ++level) ZorvikPlayerPrefs::SetInt(PlayerPrefsContoller::LevelStarsKey(level), 3);
        ZorvikPlayerPrefs::SetInt(PlayerPrefsContoller::LevelStarsKey(10), c.savedLastLevelStars);
        GameUiController& hud = Start({.buildIndex = 10, .remainingBullets = 0, .score = c.scoreForStars});
        hud.PlayerWin();
        EXPECT_EQ(hud.nextLevelOffered(), c.offered) << c.what;
        EXPECT_EQ(ReachedLevel(), 11) << c.what;
    }
}

// --- the reveal --------------------------------------------------------------------------------

struct RevealStep {
    std::string node;   // below the end panel
    float start, end;   // in units of the transition time T
};
struct RevealSound {
    std::string clip;
    float at;  // in T
};
struct RevealCase {
    std::string name;
    int stars;  // 0: a loss
    std::vector<RevealStep> steps;
    std::vector<RevealSound> sounds;
};

const std::vector<std::string> kRevealNodes = {
    "LevelEndPanel", "LevelEndPanel/Stars/StarOne", "LevelEndPanel/Stars/StarTwo", "LevelEndPanel/Stars/StarThree",
    "LevelEndPanel/LevelComplete", "LevelEndPanel/Ratings/Good", "LevelEndPanel/Ratings/Nice",
    "LevelEndPanel/Ratings/Excellent", "LevelEndPanel/Ratings/Bad", "LevelEndPanel/Score", "LevelEndPanel/Gold"};

class LevelEndReveal : public LevelEnd, public ::testing::WithParamInterface<RevealCase> {};

// Each node's scale is sampled every frame: it leaves 0 when its step starts and reaches 1
// when it ends; the nodes of other star counts never move. Each sound plays as its step starts.
TEST_P(LevelEndReveal, PlaysItsStepsAndSoundsInTheTimeline) {
    const RevealCase& c = GetParam();
    // 300 points from the 3 bullets left; the base score picks the star count.
    const int base = c.stars == 1 ? -100 : c.stars == 2 ? 0 : 200;
    GameUiController& hud = Start({.remainingBullets = 3, .score = base});
    const float t = hud.endLevelMenu.transitionTime;
    ASSERT_GT(t, 0.05f);
    audio_->played.clear();
    const double began = Time::time();
    if (c.stars == 0)
        hud.PlayerLose();
    else
        hud.PlayerWin();
    ASSERT_EQ(hud.stars(), c.stars);

    std::map<std::string, double> started, ended;
    for (double elapsed = 0; elapsed < 8 * t; elapsed += kFrame) {
        engine_.Frame(kFrame);
        for (const std::string& node : kRevealNodes) {
            const float scale = ScaleOf(node);
            if (scale > 0 && !started.count(node)) started[node] = Time::time() - began;
            if (scale >= 1 - 1e-4f && !ended.count(node)) ended[node] = Time::time() - began;
        }
    }

    const double frame = kFrame * 1.5;
    for (const RevealStep& step : c.steps) {
        ASSERT_TRUE(started.count(step.node) && ended.count(step.node)) << step.node << " never revealed";
        EXPECT_NEAR(started[step.node], step.start * t + kFrame, frame) << step.node;
        EXPECT_NEAR(ended[step.node], step.end * t, frame) << step.node;
    }
    for (const std::string& node : kRevealNodes) {
        bool inTimeline = false;
        for (const RevealStep& step : c.steps) inTimeline = inTimeline || step.node == node;
        if (!inTimeline) {
            EXPECT_EQ(ScaleOf(node), 0) << node << " is not part of this reveal";
        }
    }

    std::vector<RevealSound> heard;
    for (const testing::PlayedSound& s : audio_->played)
        heard.push_back({s.clip, static_cast<float>((s.at - began) / t)});
    ASSERT_EQ(heard.size(), c.sounds.size());
    for (std::size_t i = 0; i < heard.size(); ++i) {
        EXPECT_EQ(heard[i].clip, c.sounds[i].clip) << i;
        EXPECT_NEAR(heard[i].at, c.sounds[i].at, frame / t) << i << " " << heard[i].clip;
    }
}

const std::string kPanel = "LevelEndPanel";
const std::string kStar1 = "LevelEndPanel/Stars/StarOne", kStar2 = "LevelEndPanel/Stars/StarTwo",
                  kStar3 = "LevelEndPanel/Stars/StarThree";
const std::string kHeadline = "LevelEndPanel/LevelComplete";
const std::string kScore = "LevelEndPanel/Score", kGold = "LevelEndPanel/Gold";

INSTANTIATE_TEST_SUITE_P(
    EachEnd, LevelEndReveal,
    ::testing::Values(
        RevealCase{"OneStar", 1,
                   {{kPanel, 0, 1}, {kStar1, 1, 2}, {kHeadline, 2, 3}, {"LevelEndPanel/Ratings/Good", 3, 4},
                    {kScore, 4, 4.5f}, {kGold, 4.5f, 5}},
                   {{"star", 1}, {"rating", 2}, {"rating", 3}, {"pop", 4}, {"pop", 4.5f}}},
        RevealCase{"TwoStars", 2,
                   {{kPanel, 0, 1}, {kStar1, 1, 2}, {kStar2, 2, 3}, {kHeadline, 3, 4}, {"LevelEndPanel/Ratings/Nice", 4, 5},
                    {kScore, 5, 5.5f}, {kGold, 5.5f, 6}},
                   {{"star", 1}, {"star", 2}, {"rating", 3}, {"rating", 4}, {"pop", 5}, {"pop", 5.5f}}},
        RevealCase{"ThreeStars", 3,
                   {{kPanel, 0, 1}, {kStar1, 1, 2}, {kStar2, 2, 3}, {kStar3, 3, 4}, {kHeadline, 4, 5},
                    {"LevelEndPanel/Ratings/Excellent", 5, 6}, {kScore, 6, 6.5f}, {kGold, 6.5f, 7}},
                   {{"star", 1}, {"star", 2}, {"star", 3}, {"rating", 4}, {"rating", 5}, {"pop", 6}, {"pop", 6.5f}}},
        RevealCase{"Loss", 0,
                   {{kPanel, 0, 1}, {kHeadline, 1, 2}, {"LevelEndPanel/Ratings/Bad", 2, 3}, {kScore, 3, 3.5f},
                    {kGold, 3.5f, 4}},
                   {{"rating", 1}, {"rating", 2}, {"pop", 3}, {"pop", 3.5f}}}),
    [](const ::testing::TestParamInfo<RevealCase>& revealCase) { return revealCase.param.name; });

}  // namespace
}  // namespace hm
