// Every screen fits every phone: for each scene of the build list and each state of the menu,
// on the screen shapes players have (with their notches and home bars as safe areas), every
// control a player can see lies inside the safe screen, no other control covers it, and a tap
// at its centre reaches it. A hidden panel stands wholly off the screen. A failure names the
// control's path, the state and the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "hud/game_ui_controller.hpp"
#include "platform/app/engine.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/node.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/screen.hpp"
#include "platform/store/preference_store.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/text.hpp"
#include "profile/player_prefs_contoller.hpp"
#include "profile/player_prefs_keys.hpp"
#include "profile/profile_keys.hpp"
#include "profile/zorvik_player_prefs.hpp"
#include "support/screen_taps.hpp"

namespace hm {
namespace {

struct ScreenShape {
    std::string name;
    int width, height;
    SafeAreaInsets insets;  // left, top, right, bottom
};

void PrintTo(const ScreenShape& shape, std::ostream* out) { *out << shape.name; }

// The phones and tablets of players, with their notches, and a desktop window resized wide
// (played at 3:4 between bars).
std::vector<ScreenShape> Shapes() {
    const PlayedArea wide = PlayedAreaOf(1920, 1080);
    return {
        {"540x960", 540, 960, {}},
        {"1080x1920", 1080, 1920, {}},
        {"1170x2532_notch", 1170, 2532, {0, 141, 0, 102}},
        {"1080x2400_punch_hole", 1080, 2400, {0, 90, 0, 90}},
        {"1536x2048_tablet", 1536, 2048, {0, 48, 0, 40}},
        {"1920x1080_window", wide.width, wide.height, {}},
    };
}

std::string NameOf(const ::testing::TestParamInfo<ScreenShape>& info) { return info.param.name; }

// --- what the player sees ---------------------------------------------------------------------

bool Overlaps(const Rect& a, const Rect& b, float margin) {
    const float w = std::min(a.max().x, b.max().x) - std::max(a.x, b.x);
    const float h = std::min(a.max().y, b.max().y) - std::max(a.y, b.y);
    return w > margin && h > margin;
}

bool Contains(const Rect& outer, const Rect& inner, float margin) {
    return inner.x >= outer.x - margin && inner.y >= outer.y - margin && inner.max().x <= outer.max().x + margin &&
           inner.max().y <= outer.max().y + margin;
}

std::string Describe(const Rect& r) {
    std::ostringstream out;
    out << "(" << r.x << ", " << r.y << ") to (" << r.max().x << ", " << r.max().y << ")";
    return out.str();
}

bool IsAncestor(const Node* maybeAncestor, const Node* node) {
    for (const Node* n = node; n; n = n->parent())
        if (n == maybeAncestor) return true;
    return false;
}

bool ShownAtAll(const Node& node) {
    const Vector3 scale = node.lossyScale();
    return std::fabs(scale.x) > 1e-3f && std::fabs(scale.y) > 1e-3f;
}

std::vector<const Scene*> ScenesOnScreen() {
    std::vector<const Scene*> scenes;
    if (Scene* active = SceneManager::GetActiveScene()) scenes.push_back(active);
    scenes.push_back(&SceneManager::PersistentScene());
    return scenes;
}

struct SeenControl {
    const Node* node;
    Rect rect;
};

// The controls a player sees: active, not shrunk to nothing, drawn above the last full-screen
// layer that takes the pointer (a modal's dimming layer hides what lies under it), and at least
// partly on the screen (a control wholly off the screen is hidden, not seen).
class ScreenCheck {
public:
    ScreenCheck(std::string state, std::string shape) : where_(" (" + state + ", " + shape + ")") {
        const Rect screen{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
        const SafeArea safe = Screen::safeArea();
        const Rect safeRect{safe.x, safe.y, safe.width, safe.height};
        const std::vector<ui::Graphic*> drawn = ui::GraphicsInDrawOrder(ScenesOnScreen());
        std::size_t blockedBelow = 0;
        for (std::size_t i = 0; i < drawn.size(); ++i)
            if (drawn[i]->raycastTarget && drawn[i]->rectTransform() && ShownAtAll(drawn[i]->node()) &&
                Contains(drawn[i]->rectTransform()->ScreenRect(), screen, 1))
                blockedBelow = i;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            CheckDrawn(*drawn[i], i >= blockedBelow, screen);
            CheckWords(*drawn[i], screen);
        }
        for (const Scene* scene : ScenesOnScreen())
            for (ui::Selectable* control : scene->FindObjectsOfType<ui::Selectable>())
                Consider(*control, drawn, blockedBelow, screen, safeRect);
        CheckOverlaps();
        CheckTaps();
    }
    const std::vector<SeenControl>& seen() const { return seen_; }

private:
    // A graphic that takes taps and reaches over the top or the bottom of the screen is a panel
    // left half shown.
    void CheckDrawn(const ui::Graphic& graphic, bool abovePointerLayer, const Rect& screen) {
        const RectTransform* rt = graphic.rectTransform();
        const Canvas* canvas = graphic.canvas();
        if (!abovePointerLayer || !graphic.raycastTarget || !rt || !canvas || !canvas->IsScreenSpace() ||
            graphic.color.a <= 0 || !ShownAtAll(graphic.node()))
            return;
        const Rect r = rt->ScreenRect();
        const bool crossesTop = r.y < screen.max().y - 1 && r.max().y > screen.max().y + 1;
        const bool crossesBottom = r.y < -1 && r.max().y > 1;
        if (crossesTop || crossesBottom)
            ADD_FAILURE() << graphic.node().Path() << where_ << ": stands across the "
                          << (crossesTop ? "top" : "bottom") << " of the screen at " << Describe(r);
    }

    // Words the player sees are never cut by the screen's sides (a card beside the middle one
    // may reach past them only while it is faded out).
    void CheckWords(const ui::Graphic& graphic, const Rect& screen) {
        const auto* words = dynamic_cast<const ui::Text*>(&graphic);
        const RectTransform* rt = graphic.rectTransform();
        const Canvas* canvas = graphic.canvas();
        if (!words || words->text.empty() || !rt || !canvas || !canvas->IsScreenSpace() || graphic.drawColor().a <= 0 ||
            !ShownAtAll(graphic.node()))
            return;
        const Rect r = rt->ScreenRect();
        const bool crossesLeft = r.x < -1 && r.max().x > 1;
        const bool crossesRight = r.x < screen.max().x - 1 && r.max().x > screen.max().x + 1;
        if (crossesLeft || crossesRight)
            ADD_FAILURE() << graphic.node().Path() << where_ << ": \"" << words->text << "\" is cut by the screen's "
                          << (crossesLeft ? "left" : "right") << " side at " << Describe(r);
    }

    void Consider(const ui::Selectable& control, const std::vector<ui::Graphic*>& drawn, std::size_t blockedBelow,
                  const Rect& screen, const Rect& safe) {
        const Node& node = control.node();
        const RectTransform* rt = node.GetComponent<RectTransform>();
        if (!control.enabled() || !rt || !ShownAtAll(node)) return;
        // Drawn under a modal layer: not the player's to reach now.
        const auto at =
            std::find_if(drawn.begin(), drawn.end(), [&](const ui::Graphic* g) { return &g->node() == &node; });
        if (at == drawn.end() || static_cast<std::size_t>(at - drawn.begin()) < blockedBelow) return;
        const Rect r = rt->ScreenRect();
        if (!Overlaps(r, screen, 0)) return;
        seen_.push_back({&node, r});
        if (!Contains(screen, r, 0.5f))
            ADD_FAILURE() << node.Path() << where_ << ": reaches beyond the screen at " << Describe(r);
        else if (!Contains(safe, r, 0.5f))
            ADD_FAILURE() << node.Path() << where_ << ": reaches into the notch or home bar (safe area "
                          << Describe(safe) << ") at " << Describe(r);
    }

    void CheckOverlaps() const {
        for (std::size_t i = 0; i < seen_.size(); ++i)
            for (std::size_t j = i + 1; j < seen_.size(); ++j) {
                const SeenControl& a = seen_[i];
                const SeenControl& b = seen_[j];
                if (IsAncestor(a.node, b.node) || IsAncestor(b.node, a.node)) continue;
                if (Overlaps(a.rect, b.rect, 1))
                    ADD_FAILURE() << a.node->Path() << where_ << ": overlaps " << b.node->Path() << " ("
                                  << Describe(a.rect) << " and " << Describe(b.rect) << ")";
            }
    }

    void CheckTaps() const {
        const Scene* active = SceneManager::GetActiveScene();
        const ui::EventSystem* events = active ? ui::EventSystem::Of(*active) : nullptr;
        ASSERT_NE(events, nullptr);
        for (const SeenControl& c : seen_) {
            const ui::Graphic* hit = events->RaycastTopmost(c.rect.center());
            if (!hit || !IsAncestor(c.node, &hit->node()))
                ADD_FAILURE() << c.node->Path() << where_ << ": a tap at its centre reaches "
                              << (hit ? hit->node().Path() : std::string("nothing"));
        }
    }

    std::string where_;
    std::vector<SeenControl> seen_;
};

// --- driving the game ----------------------------------------------------------------------------

// A player past the training with a profile in memory, on a 540 × 960 screen; the scenes, the
// profile and the screen are put back afterwards.
class PlayerOnScreen {
public:
    PlayerOnScreen() {
        EXPECT_TRUE(SceneManager::LoadIndex());
        ZorvikPlayerPrefs::SetKeys(BuiltInProfileKeys());
        store_ = PreferenceStore::InMemory();
        ZorvikPlayerPrefs::SetStore(store_.get());
        PlayerPrefsContoller::WriteFirstRunDefaultsIfFresh();
        Screen::SetSize(540, 960);
    }
    ~PlayerOnScreen() {
        SceneManager::Shutdown();
        ZorvikPlayerPrefs::SetStore(nullptr);
        Screen::SetSafeAreaInsets({});
        Screen::SetSize(540, 960);
    }
    PlayerOnScreen(const PlayerOnScreen&) = delete;
    PlayerOnScreen& operator=(const PlayerOnScreen&) = delete;

private:
    std::unique_ptr<PreferenceStore> store_;
};

class ScreenLayout : public ::testing::TestWithParam<ScreenShape> {
protected:
    void SetUp() override {
        const ScreenShape& shape = GetParam();
        Screen::SetSize(shape.width, shape.height);
        Screen::SetSafeAreaInsets(shape.insets);
    }

    void Settle(int frames = 50) { engine_.RunFrames(frames); }

    // A player's tap at the centre of the node, then the menus' transitions end.
    void Tap(const std::string& path) {
        ASSERT_TRUE(testing::QueueTap(path)) << path << " is not on screen (" << GetParam().name << ")";
        Settle();
    }
    void Back() {
        testing::QueueBackKey();
        Settle();
    }

    // Checks the screen, and that the state shows the control it is about.
    void Check(const std::string& state, const std::string& shownControl = "") {
        const ScreenCheck check(state, GetParam().name);
        if (shownControl.empty()) return;
        const auto& seen = check.seen();
        EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [&](const SeenControl& c) { return c.node->Path() == shownControl; }))
            << shownControl << " is not seen in " << state << " (" << GetParam().name << ")";
    }

    Engine engine_;
    PlayerOnScreen player_;  // put back before the engine goes
};

// A player well into the game: the port won up to level 30 with three stars each (the forest
// open), gold to buy a character.
void WellIntoTheGame(int reachedLevel) {
    ZorvikPlayerPrefs::SetInt(PlayerPrefsKeys::ThePortMaxLevel, reachedLevel);
    for (int level = 1; level < reachedLevel; ++level)
        ZorvikPlayerPrefs::SetInt(PlayerPrefsContoller::LevelStarsKey(level), 3);
}

using MenuLayout = ScreenLayout;

TEST_P(MenuLayout, EveryStateOfTheMenuFitsTheScreen) {
    WellIntoTheGame(30);
    ASSERT_EQ(SceneManager::LoadNow(0), "");
    Settle();
    Check("Main", "Canvas/Main/Play");

    Tap("Canvas/Main/Characters");
    Check("Character", "Canvas/Browser/Select");
    Tap("Canvas/Browser/Next");
    Tap("Canvas/Browser/Select");
    Check("Character, the buy message", "Canvas/Overlay/BuyMessage/Close");
    Tap("Canvas/Overlay/BuyMessage/Close");
    Tap("Canvas/Back");

    Tap("Canvas/Main/Play");
    Check("Environement");
    Tap("Environments/ThePort/UI/Button");
    Check("LevelsPort, the page of the next level", "Canvas/PortLevels/Level_25");
    Tap("Canvas/PortLevels/PreviousPage");
    Check("LevelsPort, the first page", "Canvas/PortLevels/Level_1");
    Back();
    Tap("Environments/TheForest/UI/Button");
    Check("LevelsForest, the page of the next level", "Canvas/ForestLevels/Level_30");
    Tap("Canvas/ForestLevels/NextPage");
    Check("LevelsForest, the last page", "Canvas/ForestLevels/Level_50");
    Back();
    Back();

    Tap("Canvas/Main/Shop");
    Check("shop", "Canvas/ShopPanel/SuperShoot");
    Tap("Canvas/ShopPanel/GuardInfo");
    Check("shop, the guard's card");
    Tap("Canvas/Overlay/InfoMessage/Close");
    Tap("Canvas/ShopPanel/SuperShoot");
    Check("shop, the shop's message");
    Tap("Canvas/Overlay/ShopMessage/Close");
    Back();

    Tap("Canvas/Main/Progress");
    Check("progress", "Canvas/ProgressPanel/Reward3");
    Back();

    Tap("Canvas/Main/Settings");
    Check("Settings", "Canvas/Overlay/SettingsPanel/Close");
    Tap("Canvas/Overlay/SettingsPanel/Close");
    Check("Main, after the settings");
}

TEST_P(MenuLayout, TheReviewRequestFitsTheScreen) {
    ZorvikPlayerPrefs::SetInt(PlayerPrefsKeys::PlayedGames, 3);
    ASSERT_EQ(SceneManager::LoadNow(0), "");
    Settle();
    Check("reviewMessage", "Canvas/ReviewMessage/Later");
}

INSTANTIATE_TEST_SUITE_P(Shapes, MenuLayout, ::testing::ValuesIn(Shapes()), NameOf);

// Every level of the build list (the training too) at every shape: while playing, paused, and
// at its end. One load per level; the screen changes under it as a resized window's does.
class LevelLayout : public ::testing::TestWithParam<int> {};

std::vector<int> ListedLevels() {
    std::vector<int> levels;
    if (!SceneManager::LoadIndex()) return levels;
    for (int index = 1; SceneManager::ScenePath(index); ++index) levels.push_back(index);
    return levels;
}

void ToShape(const ScreenShape& shape, Engine& engine) {
    Screen::SetSize(shape.width, shape.height);
    Screen::SetSafeAreaInsets(shape.insets);
    engine.RunFrames(2);
}

TEST_P(LevelLayout, ItsHudFitsEveryScreenWhilePlayingPausedAndAtTheEnd) {
    Engine engine;
    const PlayerOnScreen player;
    const int level = GetParam();
    ASSERT_EQ(SceneManager::LoadNow(level), "");
    engine.RunFrames(2);
    GameUiController* hud = GameUiController::Instance.Get();
    ASSERT_NE(hud, nullptr) << "level " << level << " has no HUD";
    const std::string state = "level " + std::to_string(level);
    for (const ScreenShape& shape : Shapes()) {
        ToShape(shape, engine);
        ScreenCheck(state + ", playing", shape.name);
        hud->OnPauseButtonClicked();
        engine.RunFrames(40);
        ScreenCheck(state + ", paused", shape.name);
        hud->OnResumeClicked();
        engine.RunFrames(40);
    }
    hud->PlayerWin();
    engine.RunFrames(400);
    for (const ScreenShape& shape : Shapes()) {
        ToShape(shape, engine);
        ScreenCheck(state + ", won", shape.name);
    }
}

INSTANTIATE_TEST_SUITE_P(BuildList, LevelLayout, ::testing::ValuesIn(ListedLevels()),
                         [](const ::testing::TestParamInfo<int>& level) { return "Level" + std::to_string(level.param); });

// The training's guide (its hand and hints) is drawn under the pause panel, not over it.
TEST(TrainingPause, ThePausePanelDrawsOverTheGuide) {
    Engine engine;
    const PlayerOnScreen player;
    ASSERT_EQ(SceneManager::LoadNow(51), "");
    engine.RunFrames(2);
    GameUiController* hud = GameUiController::Instance.Get();
    ASSERT_NE(hud, nullptr);
    hud->OnPauseButtonClicked();
    engine.RunFrames(40);
    const Node* guide = SceneManager::GetActiveScene()->Find("Level/Canvas/Guide");
    const Node* panel = hud->commonUiElements.PauseMenuPanel.Get();
    ASSERT_TRUE(guide && panel);
    long lastGuide = -1, firstPanel = -1;
    const std::vector<ui::Graphic*> drawn = ui::GraphicsInDrawOrder(ScenesOnScreen());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        if (IsAncestor(guide, &drawn[i]->node())) lastGuide = static_cast<long>(i);
        if (firstPanel < 0 && IsAncestor(panel, &drawn[i]->node())) firstPanel = static_cast<long>(i);
    }
    ASSERT_GE(lastGuide, 0) << "the guide draws nothing";
    ASSERT_GE(firstPanel, 0) << "the pause panel draws nothing";
    EXPECT_GT(firstPanel, lastGuide) << "a part of the guide is drawn over the pause panel";
}

}  // namespace
}  // namespace hm
