// Tweens: values over time, eases, loops, kill and completion, targets that disappear.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/time.hpp"
#include "platform/tween/tween_manager.hpp"
#include "platform/tween/tweens.hpp"

namespace hm {
namespace {

// A component with a colour and a fill, like an image.
class Swatch : public Component {
    HM_COMPONENT(Swatch)
public:
    // The colour test relies on this white start: half way to (0, 0, 0, 0.7) red is 0.5 and alpha
    // is 1 - 0.3 / 2 = 0.85.
    Color color = Color::white();
    float fillAmount = 0;
};

// Running tweens live in the static TweenManager, not in the fixture, so they would leak from one
// test into the next without the engine member. It is declared before the scene, so it is built
// first and destroyed last.
class TweenTest : public ::testing::Test {
protected:
    Engine engine;  // resets time and the running tweens
    Scene scene{"Tweens"};
    Node* node = scene.CreateNode("Panel");

    // Steps the tweens alone, `frames` times by `dt` seconds of both clocks.
    static void Step(float dt, int frames = 1) {
        // Nothing but the tweens advances here. Objects passed to Scene::Destroy stay in memory
        // until a test calls FlushDestroyed itself, which the tests on disappearing targets depend
        // on.
        for (int i = 0; i < frames; ++i) TweenManager::Update(dt, dt);
    }
};

TEST_F(TweenTest, MovesOneAxisToTheTargetAndLeavesTheOthers) {
    node->SetLocalPosition({1, 2, 3});
    // A quarter of the way from 1 to 11 is 1 + 10 * 0.25 = 3.5. The second step brings the total
    // to 1.25 s, past the end, so the value must stop at exactly 11 and the finished tween must
    // leave the manager.
    Tweens::LocalMoveX(*node, 11, 1.0f).SetEase(Ease::Linear);
    Step(0.25f);
    EXPECT_NEAR(node->localPosition().x, 3.5f, 1e-4f);
    EXPECT_EQ(node->localPosition().y, 2);
    EXPECT_EQ(node->localPosition().z, 3);
    Step(1.0f);
    EXPECT_FLOAT_EQ(node->localPosition().x, 11);
    EXPECT_EQ(TweenManager::Count(), 0u);
}

TEST_F(TweenTest, WorldMoveUnderAMovedParent) {
    Node* child = scene.CreateNode("Child", node);
    node->SetPosition({100, 0, 0});
    // The target height is in world space while the parent sits at x = 100. World x staying at 100
    // and local x at 0 shows that writing one world axis doesn't disturb the others.
    Tweens::MoveY(*child, 5, 0.5f);
    Step(0.5f);
    EXPECT_NEAR(child->position().y, 5, 1e-4f);
    EXPECT_NEAR(child->position().x, 100, 1e-4f);
    EXPECT_NEAR(child->localPosition().x, 0, 1e-4f);
}

TEST_F(TweenTest, RelativeMoveAddsToTheValueAtItsStart) {
    node->SetLocalPosition({10, 0, 0});
    // The end is worked out from the value found when the tween begins: 48 - 152 = -104. Reading
    // the start at creation, when y was still 0, would end at -152.
    Tweens::LocalMoveY(*node, -152, 0.2f).SetRelative();
    node->SetLocalPosition({10, 48, 0});  // moved before the tween began
    Step(0.3f);
    EXPECT_FLOAT_EQ(node->localPosition().y, -104);
}

TEST_F(TweenTest, UniformScaleAndColourAndFill) {
    node->SetLocalScale({0, 0, 0});
    auto* swatch = node->AddComponent<Swatch>();
    Tweens::Scale(*node, 2, 1).SetEase(Ease::Linear);
    Tweens::ColorTo(*swatch, Color(0, 0, 0, 0.7f), 1).SetEase(Ease::Linear);
    // The written value is limited, not the target: half way from 0 to 3 is 1.5, which is cut to
    // 1. Limiting the target to 1 instead would give 0.5 at this point.
    Tweens::FillAmount(*swatch, 3, 1).SetEase(Ease::Linear);  // kept within [0, 1]
    Step(0.5f);
    EXPECT_NEAR(node->localScale().x, 1, 1e-5f);
    EXPECT_NEAR(node->localScale().z, 1, 1e-5f);
    EXPECT_NEAR(swatch->color.r, 0.5f, 1e-5f);
    EXPECT_NEAR(swatch->color.a, 0.85f, 1e-5f);
    EXPECT_FLOAT_EQ(swatch->fillAmount, 1);
    Step(0.5f);
    EXPECT_EQ(node->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(swatch->color, Color(0, 0, 0, 0.7f));
}

TEST_F(TweenTest, DelayHoldsTheStartUntilItHasPassed) {
    node->SetLocalPosition({0, 0, 0});
    Tweens::LocalMoveX(*node, 10, 1).SetDelay(0.5f).SetEase(Ease::Linear);
    Step(0.4f);
    EXPECT_EQ(node->localPosition().x, 0);
    node->SetLocalPosition({4, 0, 0});  // the start value is read when the delay is over
    // The time now totals 1.0 s, of which 0.5 s was delay. The part of this step left over after
    // the delay counts towards the tween, so progress is 0.5 and x is 4 + 6 * 0.5 = 7.
    Step(0.6f);
    EXPECT_NEAR(node->localPosition().x, 7, 1e-4f);  // half way from 4 to 10
    Step(1);
    EXPECT_FLOAT_EQ(node->localPosition().x, 10);
}

TEST_F(TweenTest, EaseCurvesTable) {
    // Expected values follow from the formulas: OutQuart at 0.5 is 1 - 0.5^4 = 0.9375, and OutSine
    // at a third is the sine of 30 degrees, 0.5. The rows with t = -2 and t = 7 pin down that t is
    // limited to [0, 1] before the curve is applied.
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.5f, 0.5f},    {Ease::InQuad, 0.5f, 0.25f},    {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InCubic, 0.5f, 0.125f}, {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.5f, 0.5f}, {Ease::OutQuart, 0.5f, 0.9375f}, {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InOutSine, 0.5f, 0.5f}, {Ease::OutSine, 1.0f / 3, 0.5f},   {Ease::OutBounce, 1, 1},
        {Ease::InBack, 0, 0},          {Ease::Linear, -2, 0},          {Ease::OutElastic, 7, 1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-4f) << static_cast<int>(c.ease) << " at " << c.t;
    // The back curves overshoot: the "pop" of a panel scaling in.
    EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.0f);
    // The in-curve is the mirror case: it first pulls back below the start value, so callers must
    // accept results outside [0, 1] even for t inside it.
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);
}

TEST_F(TweenTest, LoopsRestartAndYoyo) {
    Node* other = scene.CreateNode("Other");
    // At 1.25 s one loop is over and the second is a quarter through. Restart begins again from 0
    // and gives 2.5, while Yoyo runs backwards from 10 and gives 7.5.
    Tweens::LocalMoveX(*node, 10, 1).SetEase(Ease::Linear).SetLoops(3, LoopType::Restart);
    Tweens::LocalMoveX(*other, 10, 1).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    Step(1.25f);
    EXPECT_NEAR(node->localPosition().x, 2.5f, 1e-4f);
    EXPECT_NEAR(other->localPosition().x, 7.5f, 1e-4f);
    // At 2.25 s the restarting tween is a quarter into its third loop, so 2.5 again. An even
    // number of yoyo loops ends at the start value, not at the target.
    Step(1.0f);
    EXPECT_NEAR(node->localPosition().x, 2.5f, 1e-4f);
    EXPECT_FLOAT_EQ(other->localPosition().x, 0);  // back where it started, and done
    Step(1.0f);
    EXPECT_FLOAT_EQ(node->localPosition().x, 10);
    EXPECT_EQ(TweenManager::Count(), 0u);
}

TEST_F(TweenTest, EndlessLoopNeverCompletes) {
    bool completed = false;
    // A loop count of -1 means no end. The hundred steps below cover 5 s, or fifty loops of 0.1 s,
    // and only Kill ends the tween.
    Tween t = Tweens::Scale(*node, 2, 0.1f).SetLoops(-1).OnComplete([&] { completed = true; });
    Step(0.05f, 100);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(completed);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, ZeroDurationLandsOnTheFirstStep) {
    bool completed = false;
    Tweens::LocalMoveZ(*node, 7, 0).OnComplete([&] { completed = true; });
    // Even a step of zero seconds must finish the tween. Progress can't be a plain elapsed time
    // over duration, which would be 0 / 0 here.
    Step(0);
    EXPECT_EQ(node->localPosition().z, 7);
    EXPECT_TRUE(completed);
}

// --- kill and complete ----------------------------------------------------------------------

TEST_F(TweenTest, KillStopsWhereItIsWithoutCompleting) {
    int completed = 0;
    Tween t = Tweens::LocalMoveX(*node, 10, 1).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Step(0.5f);
    t.Kill();
    t.Kill();  // a second kill is harmless
    Step(1);
    EXPECT_NEAR(node->localPosition().x, 5, 1e-4f);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(t.IsActive());
    t.SetEase(Ease::InBack).OnComplete([&] { ++completed; });  // settings on an ended tween do nothing
    // Completing an ended tween must neither move the node nor run the callback, so the count
    // stays at 0.
    t.Complete();
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndCallsBack) {
    int completed = 0;
    Tween t = Tweens::LocalMoveX(*node, 10, 1).OnComplete([&] { ++completed; });
    Step(0.1f);
    // With true, the kill writes the end value and calls back at once, without waiting for the
    // next step. The repeated call below finds the tween ended, so the callback runs only once.
    t.Kill(true);
    EXPECT_EQ(node->localPosition().x, 10);
    EXPECT_EQ(completed, 1);
    t.Kill(true);
    Step(1);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, HandleOfACompletedTweenIsSafe) {
    Tween t = Tweens::Scale(*node, 3, 0.1f);
    Step(0.2f);
    EXPECT_FALSE(t.IsActive());
    t.Kill();
    t.Kill(true);
    t.Complete();
    EXPECT_EQ(node->localScale(), Vector3(3, 3, 3));
    // A default-made handle belongs to no tween. It accepts Kill and reports itself inactive, so a
    // holder needs no check before using it.
    Tween empty;
    empty.Kill();
    EXPECT_FALSE(empty.IsActive());
}

TEST_F(TweenTest, KillTweensOfATarget) {
    Node* other = scene.CreateNode("Other");
    Tweens::LocalMoveX(*node, 10, 1);
    Tweens::Scale(*node, 2, 1);
    Tweens::Scale(*other, 2, 1);
    // The result counts the tweens ended, here the move and the scale. Neither has had a step yet,
    // so the node keeps its scale of one, while the tween of the other node runs to its end.
    EXPECT_EQ(TweenManager::KillTweensOf(*node), 2);
    Step(1);
    EXPECT_EQ(node->localScale(), Vector3::one());
    EXPECT_EQ(other->localScale(), Vector3(2, 2, 2));
}

// --- targets that disappear -----------------------------------------------------------------

TEST_F(TweenTest, DestroyedNodeEndsItsTweenSilently) {
    bool completed = false, updated = false;
    Tween t = Tweens::LocalMoveX(*node, 10, 1).OnComplete([&] { completed = true; });
    Step(0.5f);
    // This second tween is still waiting in its delay when the node goes, so both a running and a
    // pending tween are covered. The steps below add up to 3 s, long enough for either to have
    // finished on a living node.
    Tweens::Scale(*node, 2, 1).OnUpdate([&] { updated = true; }).SetDelay(0.5f);
    scene.Destroy(node);
    scene.FlushDestroyed();  // the node's memory is gone now
    Step(1, 3);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(updated);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(TweenManager::Count(), 0u);
}

TEST_F(TweenTest, NodeMarkedForDestructionIsNoLongerMoved) {
    Tweens::LocalMoveX(*node, 10, 1).SetEase(Ease::Linear);
    Step(0.5f);
    scene.Destroy(node);  // deferred: still in memory until the end of the phase
    // The mark alone must stop the tween, before any memory is freed: x stays at 5 instead of
    // reaching 7.5. The node can still be read because nothing has been flushed.
    Step(0.25f);
    EXPECT_NEAR(node->localPosition().x, 5, 1e-4f);
}

TEST_F(TweenTest, DestroyedComponentEndsItsColourTween) {
    auto* swatch = node->AddComponent<Swatch>();
    bool completed = false;
    Tweens::Fade(*swatch, 0, 1).OnComplete([&] { completed = true; });
    Step(0.5f);
    // Only the component goes and its node lives on, so a tween of a component has to follow the
    // life of that component.
    scene.Destroy(swatch);
    scene.FlushDestroyed();
    Step(1);
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, LinkedOwnerEndsATweenOfAnotherObject) {
    Node* owner = scene.CreateNode("Owner");
    bool completed = false;
    // The target is the panel but the tween's life is tied to the other node. Destroying that
    // owner ends the tween part way, with the living panel left below the full scale of 2.
    Tweens::Scale(*node, 2, 1).SetLink(*owner).OnComplete([&] { completed = true; });
    Step(0.5f);
    scene.Destroy(owner);
    scene.FlushDestroyed();
    Step(1);
    EXPECT_FALSE(completed);
    EXPECT_LT(node->localScale().x, 2);
}

TEST_F(TweenTest, ClearKillsEverythingWithoutCallbacks) {
    bool completed = false;
    Tweens::Scale(*node, 2, 1).OnComplete([&] { completed = true; });
    // A sequence made only of a callback has no target that could end it, so Clear has to drop it
    // as well.
    Tweens::NewSequence().AppendCallback([&] { completed = true; });
    TweenManager::Clear();
    Step(2);
    EXPECT_FALSE(completed);
    EXPECT_EQ(TweenManager::Count(), 0u);
}

}  // namespace
}  // namespace hm
