// Floating texts over characters, and the bystander's call for help.
#include <gtest/gtest.h>

#include <memory>

#include "enemy/enemy_ui_manager.hpp"
#include "enemy/people_controller.hpp"
#include "enemy/people_ui_manager.hpp"
#include "enemy/player_ui_manager.hpp"
#include "level/game_manager.hpp"
#include "platform/app/engine.hpp"
#include "platform/assets/scene_manager.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/time.hpp"
#include "platform/physics/capsule_collider.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/text.hpp"

namespace hm {
namespace {

constexpr float kFrame = 1.0f / 60;

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// A detached panel template: a root with a text two levels down, as the authored panels are.
std::unique_ptr<Node> MakePanel(const char* name, Color color) {
    // The caller owns the tree, and it never joins the scene, so a template is not counted among
    // the scene's roots although its clones share its name. Label relies on the Frame/Label path
    // built here.
    auto root = std::make_unique<Node>(name);
    Node* frame = root->AddChild(std::make_unique<Node>("Frame"));
    Node* label = frame->AddChild(std::make_unique<Node>("Label"));
    label->AddComponent<ui::Text>()->color = color;
    return root;
}

// engine_ is declared first, so it exists before the constructor activates the scene and is
// destroyed last. The templates are declared before texts_ and outlive it, which matters because
// texts_ holds plain pointers to them.
class FloatingTextTest : public ::testing::Test {
protected:
    FloatingTextTest() {
        scene_ = SceneManager::Activate(std::make_unique<Scene>("Texts"));
        Node* camera = scene_->CreateNode("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>();
        camera->SetPosition({0, 10, -10});
        camera->SetRotation(Quaternion::Euler(40, 15, 0));
        owner_ = scene_->CreateNode("Guard");
        owner_->SetPosition({1, 0, 4});

        positive_ = MakePanel("Positive", Color{0, 1, 0, 1});
        negative_ = MakePanel("Negative", Color{1, 0, 0, 1});
        texts_.PositiveCanvas = positive_.get();
        texts_.NegativeCanvas = negative_.get();
        texts_.Init(owner_);
    }

    void Run(float seconds) {
        // Rounded to whole frames, so Run(0.15f) is 9 frames and Run(kFrame) exactly one.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) engine_.Frame(kFrame);
    }
    static ui::Text* Label(Node* panel) { return panel->Find("Frame/Label")->GetComponent<ui::Text>(); }
    // Panels are cloned at the scene root under their template's name, so counting roots is
    // enough. A node already marked destroyed is left out even if it is still listed.
    std::size_t Panels(const char* name) const {
        std::size_t n = 0;
        for (Node* root : scene_->roots()) n += root->name() == name && !root->IsDestroyed();
        return n;
    }

    Engine engine_;
    Scene* scene_ = nullptr;
    Node* owner_ = nullptr;
    std::unique_ptr<Node> positive_;
    std::unique_ptr<Node> negative_;
    EnemyUiManager texts_;
};

TEST_F(FloatingTextTest, APopAppearsTwoUnitsAboveTheOwnerFacingTheScreenWithItsText) {
    Node* panel = texts_.DisplayPositive("+50");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parent(), nullptr) << "cloned at the scene root";
    EXPECT_EQ(panel->name(), "Positive");
    ExpectNear(panel->position(), {1, 2, 4});
    EXPECT_EQ(Label(panel)->text, "+50");
    // The panel takes the camera's own forward direction, pitch included; it does not turn to look
    // at the camera's position.
    ExpectNear(panel->forward(), Camera::main()->node().forward());

    Node* bad = texts_.DisplayNegative("!");
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->name(), "Negative");
    EXPECT_EQ(Label(bad)->color.r, 1) << "bad news uses its own template";
}

TEST_F(FloatingTextTest, ItGrowsRisesThreeUnitsAndFadesOverTheTransitionTimeThenGoesASecondLater) {
    // Set before the pop, since it fixes both the length of the tween and the lifetime, here 0.3 +
    // 1 = 1.3 s.
    texts_.TransitionTime = 0.3f;
    Node* panel = texts_.DisplayPositive("+50");
    const Quaternion facing = panel->rotation();
    // Halfway through the transition, so scale and height must lie strictly between their limits.
    Run(0.15f);
    EXPECT_GT(panel->localScale().x, 1.0f);
    EXPECT_LT(panel->localScale().x, 1.5f);
    EXPECT_GT(panel->position().y, 2.0f);
    EXPECT_LT(panel->position().y, 5.0f);
    // Now 0.35 s after the pop, just past the transition: the height has gone from 2 to 5.
    Run(0.2f);
    ExpectNear(panel->localScale(), {1.5f, 1.5f, 1.5f});
    ExpectNear(panel->position(), {1, 5, 4});
    EXPECT_NEAR(Label(panel)->color.a, 0, 1e-4f);
    EXPECT_EQ(Label(panel)->color.g, 1) << "only the alpha fades";
    EXPECT_EQ(panel->rotation(), facing) << "not turned again while it rises";

    // The Ref turns false when the node goes. The plain pointer must not be used after that.
    Ref<Node> alive(panel);
    Run(0.85f);  // 1.2 s after the pop
    EXPECT_TRUE(alive);
    Run(0.15f);  // 1.35 s
    EXPECT_FALSE(alive) << "removed TransitionTime + 1 s after the pop";
}

TEST_F(FloatingTextTest, ATextStaysWhereItWasPlacedWhenItsOwnerMovesOrDies) {
    Ref<Node> panel(texts_.DisplayNegative("-20 !!"));
    Run(0.1f);
    owner_->SetPosition({-5, 0, 0});
    // At 0.4 s the rise is over. The end point still comes from the owner's old position, (1, 0,
    // 4), so the owner is not followed during the tween.
    Run(0.3f);
    ExpectNear(panel->position(), {1, 5, 4});
    scene_->Destroy(owner_);
    Run(0.1f);
    EXPECT_TRUE(panel) << "it is not the owner's child";
    // 1.5 s after the pop, past the text's whole life, and with its owner long gone.
    Run(1.0f);
    EXPECT_FALSE(panel) << "and still goes on its own";
}

TEST_F(FloatingTextTest, TwoTextsOfTheSameFrameOverlapAndEachRunsAndGoesOnItsOwn) {
    Ref<Node> first(texts_.DisplayPositive("+50"));
    Run(0.5f);
    Ref<Node> second(texts_.DisplayPositive("+10"));
    Ref<Node> third(texts_.DisplayPositive("+10"));
    ASSERT_TRUE(second && third);
    EXPECT_NE(second.Get(), third.Get());
    ExpectNear(second->position(), third->position());
    EXPECT_EQ(Panels("Positive"), 3u);
    // The later two are only 0.9 s old here and must outlive the first.
    Run(0.9f);  // the first is 1.4 s old
    EXPECT_FALSE(first);
    EXPECT_TRUE(second && third);
    Run(0.5f);
    EXPECT_FALSE(second);
    EXPECT_FALSE(third);
}

TEST_F(FloatingTextTest, WithoutOwnerOrTemplateNothingAppears) {
    // Starts without an owner and is given only the good-news template, so each missing piece is
    // tried alone before the call that works.
    PlayerUiManager player;
    player.PositiveCanvas = positive_.get();
    EXPECT_EQ(player.DisplayPositive("+50"), nullptr) << "no owner yet";
    player.Init(owner_);
    EXPECT_EQ(player.DisplayNegative("!"), nullptr) << "no bad-news template";
    EXPECT_NE(player.DisplayPositive("+50"), nullptr);
}

TEST_F(FloatingTextTest, WithoutACameraThePanelKeepsItsTemplatesRotation) {
    scene_->Destroy(Camera::main());
    // One frame lets the destruction take effect before the panel is placed.
    Run(kFrame);
    negative_->SetRotation(Quaternion::Euler(0, 30, 0));
    Node* panel = texts_.DisplayNegative("!");
    // Compares the angle between the rotations, which allows for rounding in the copied rotation.
    EXPECT_LT(Quaternion::Angle(panel->rotation(), Quaternion::Euler(0, 30, 0)), 1e-2f);
}

// --- the bystander ------------------------------------------------------------------------

class HelpCallTest : public FloatingTextTest {
protected:
    // timeToDisplayHelp has to be set before Init, because Init fills the countdown from it.
    HelpCallTest() {
        help_.NegativeCanvas = negative_.get();
        help_.PositiveCanvas = positive_.get();
        help_.timeToDisplayHelp = 1;
        help_.Init(owner_);
    }
    PeopleUiManager help_;
};

TEST_F(HelpCallTest, InitStartsAFullIntervalAndTheCallComesWhenItRunsOut) {
    EXPECT_FLOAT_EQ(help_.eTimeToDisplayHelp, 1);
    // The second argument is the time passed since the last call: 1 - 0.6 leaves 0.4 and shows
    // nothing yet.
    help_.DisplayHelp("Help!", 0.6f);
    EXPECT_EQ(Panels("Negative"), 0u);
    EXPECT_FLOAT_EQ(help_.eTimeToDisplayHelp, 0.4f);
    help_.DisplayHelp("Help!", 0.4f);  // exactly zero left calls
    EXPECT_EQ(Panels("Negative"), 1u);
    EXPECT_FLOAT_EQ(help_.eTimeToDisplayHelp, 1);
}

TEST_F(HelpCallTest, AFrameLongerThanTheIntervalCallsOnceAndRestartsTheFullInterval) {
    // 3.5 s spans three intervals of 1 s, yet only one call is made. The 2.5 s beyond the interval
    // are dropped, not carried into the next countdown.
    help_.DisplayHelp("Help!", 3.5f);
    EXPECT_EQ(Panels("Negative"), 1u);
    EXPECT_FLOAT_EQ(help_.eTimeToDisplayHelp, 1);
}

class PeopleControllerTest : public FloatingTextTest {
protected:
    PeopleControllerTest() {
        shared_.NegativeCanvas = negative_.get();
        shared_.PositiveCanvas = positive_.get();
        shared_.timeToDisplayHelp = 1;
        // Added to a detached node first, so the field is set before the bystander wakes.
        auto detached = std::make_unique<Node>("Walker");
        detached->SetPosition({-3, 0, 3});
        people_ = detached->AddComponent<PeopleController>();
        people_->uiManager = &shared_;
        // Ownership of the tree moves to the scene and the node itself is not copied, so people_
        // stays valid.
        scene_->AdoptTree(std::move(detached));
    }
    PeopleUiManager shared_;
    PeopleController* people_ = nullptr;
};

TEST_F(PeopleControllerTest, EachBystanderCallsHelpOnItsOwnCopyOnceASecond) {
    ASSERT_NE(people_->UiManager(), nullptr);
    EXPECT_NE(people_->UiManager(), &shared_) << "a private copy";
    EXPECT_EQ(people_->UiManager()->Owner(), &people_->node());
    // Init ran on the copy. Had it run on the asset, every bystander using that asset would share
    // one owner and one countdown.
    EXPECT_FALSE(shared_.transform) << "the shared asset is untouched";

    Run(0.9f);
    EXPECT_EQ(Panels("Negative"), 0u);
    // Passes the one-second mark at 1.1 s, leaving a few frames of margin on each side of the
    // call.
    Run(0.2f);
    ASSERT_EQ(Panels("Negative"), 1u);
    Node* call = nullptr;
    for (Node* root : scene_->roots())
        if (root->name() == "Negative") call = root;
    EXPECT_EQ(Label(call)->text, "Help!");
    EXPECT_NEAR(call->position().x, -3, 1e-4f);
    EXPECT_NEAR(call->position().z, 3, 1e-4f);
    EXPECT_GE(call->position().y, 2.0f) << "over the bystander's head, rising";
    Run(1.0f);
    EXPECT_EQ(Panels("Negative"), 2u) << "one more a second later; the first has not yet gone";
}

TEST_F(PeopleControllerTest, WhileTimeStandsStillTheCountdownStandsStill) {
    Time::SetTimeScale(0);
    Run(3);
    EXPECT_EQ(Panels("Negative"), 0u);
    // The countdown is still full after three seconds of frames, so a later start gets no credit
    // for them.
    EXPECT_FLOAT_EQ(people_->UiManager()->eTimeToDisplayHelp, 1);
    Time::SetTimeScale(1);
    Run(1.05f);
    EXPECT_EQ(Panels("Negative"), 1u);
}

// A bullet meets the bystander: the level loses the penalty, shown over the bystander as an
// alerted guard's is; the bystander falls away from the shot, no longer calls and meets no
// second bullet.
TEST_F(PeopleControllerTest, AHitCostsItsPenaltyAndTheBystanderFallsSilent) {
    // The level must exist before the shot: the penalty is taken from the instance checked below.
    GameManager* level = scene_->CreateNode("Level")->AddComponent<GameManager>();
    level->levelSettings.Score = 300;
    ASSERT_EQ(GameManager::Instance.Get(), level);
    auto* body = people_->node().AddComponent<CapsuleCollider>();
    // Half an interval only, so the single panel found after the shot is the penalty and not a
    // call for help.
    Run(0.5f);
    people_->OnShot({0, 0, 1});
    EXPECT_TRUE(people_->WasHit());
    EXPECT_EQ(level->levelSettings.Score, 200) << "the default penalty: a kill's worth";
    EXPECT_FALSE(body->enabled());
    ASSERT_EQ(Panels("Negative"), 1u);
    for (Node* root : scene_->roots()) {
        if (root->name() != "Negative") continue;
        EXPECT_EQ(Label(root)->text, "-100 !!");
    }

    // The fall is spread over fallTime; the extra 0.1 s lets it finish before the direction is
    // checked.
    Run(people_->fallTime + 0.1f);
    ExpectNear(people_->node().up(), {0, 0, 1});  // lying along the bullet's flight
    // Long enough for the penalty text to vanish and for several calls to have come due, so zero
    // panels shows that the countdown has stopped.
    Run(3);
    EXPECT_EQ(Panels("Negative"), 0u) << "no call for help once hit";
    // A different direction, so a second fall would show in the up vector as well as in the score.
    people_->OnShot({1, 0, 0});
    EXPECT_EQ(level->levelSettings.Score, 200) << "hit once only";
    ExpectNear(people_->node().up(), {0, 0, 1});
}

TEST(PeopleControllerAlone, WithoutATextManagerABystanderDoesNothing) {
    Engine engine;
    Scene* scene = SceneManager::Activate(std::make_unique<Scene>("Alone"));
    PeopleController* people = scene->CreateNode("Bystander")->AddComponent<PeopleController>();
    engine.RunFrames(120);
    EXPECT_EQ(people->UiManager(), nullptr);
    // A text would be cloned at the scene root, so a single root means that none appeared.
    EXPECT_EQ(scene->roots().size(), 1u);
}

}  // namespace
}  // namespace hm
