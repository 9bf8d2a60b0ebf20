// Sequences: steps in time order, callbacks between them, scaled and unscaled time,
// kill, and steps whose targets disappear.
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

// Most tests drive the tweens directly through Step, with exact times; only the time scale test
// runs whole engine frames. Callbacks append their names to one list, so the order of events can
// be compared as a whole.
class SequenceTest : public ::testing::Test {
protected:
    Engine engine;
    Scene scene{"Sequences"};
    // The nodes are created from the scene by their initialisers, so the scene must stay declared
    // above them.
    Node* panel = scene.CreateNode("Panel");
    Node* label = scene.CreateNode("Label");
    std::vector<std::string> calls;

    static void Step(float dt, int frames = 1) {
        // The same step is passed as scaled and as unscaled time, so the time scale plays no part
        // here.
        for (int i = 0; i < frames; ++i) TweenManager::Update(dt, dt);
    }
    std::function<void()> Record(std::string what) {
        // The name is copied into the callback, which may run long after Record has returned.
        return [this, what] { calls.push_back(what); };
    }
};

TEST_F(SequenceTest, ScaledSequenceStopsAtTimeScaleZeroAndUnscaledGoesOn) {
    panel->SetLocalScale({0, 0, 0});
    label->SetLocalScale({0, 0, 0});
    Sequence scaled = Tweens::NewSequence();
    scaled.Append(Tweens::Scale(*panel, 1, 0.5f)).AppendCallback(Record("scaled"));
    Sequence unscaled = Tweens::NewSequence();
    unscaled.Append(Tweens::Scale(*label, 1, 0.5f)).AppendCallback(Record("unscaled"));
    unscaled.SetUpdate(true);

    Time::SetTimeScale(0);
    // One second of real time at scale zero: the unscaled half-second tween finishes while the
    // scaled one has not moved at all.
    engine.RunFrames(60, 1.0f / 60);
    EXPECT_EQ(panel->localScale().x, 0);
    EXPECT_EQ(label->localScale().x, 1);
    EXPECT_EQ(calls, std::vector<std::string>{"unscaled"});

    Time::SetTimeScale(0.5f);  // slow motion stretches the scaled one
    // 30 frames are 0.5 s of real time and 0.25 s scaled, half of the tween. The value is already
    // above one half because the default ease is faster at the beginning.
    engine.RunFrames(30, 1.0f / 60);
    EXPECT_GT(panel->localScale().x, 0.5f);
    EXPECT_LT(panel->localScale().x, 1);
    // One frame more than the 30 still needed, so that rounding cannot leave the tween just short
    // of its end.
    engine.RunFrames(31, 1.0f / 60);
    EXPECT_EQ(panel->localScale().x, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"unscaled", "scaled"}));
}

TEST_F(SequenceTest, StepsAndCallbacksRunInTimeOrderEvenInOneLongFrame) {
    Sequence s = Tweens::NewSequence();
    s.AppendCallback(Record("start"));
    s.Append(Tweens::Scale(*panel, 1, 1).OnComplete(Record("panel done")));
    s.AppendCallback(Record("between"));
    s.AppendInterval(0.5f);
    s.AppendCallback(Record("after interval"));
    s.Append(Tweens::Scale(*label, 1, 1).OnComplete(Record("label done")));
    s.OnComplete(Record("sequence done"));
    // Callbacks take no time: 1 + 0.5 + 1 = 2.5.
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    // A single step longer than the whole sequence must still run everything in order, not just
    // jump to the end values.
    Step(10);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "panel done", "between", "after interval", "label done",
                                               "sequence done"}));
}

TEST_F(SequenceTest, CallbacksFireOnceAtTheirTime) {
    Sequence s = Tweens::NewSequence();
    s.AppendInterval(1).AppendCallback(Record("at 1")).AppendInterval(1).AppendCallback(Record("at 2"));
    // The steps reach 0.9, 1.1, 1.6, 2.1 and 3.1 s, so each callback is checked shortly after its
    // time and again later, when it must not repeat.
    Step(0.9f);
    EXPECT_TRUE(calls.empty());
    Step(0.2f);
    EXPECT_EQ(calls, std::vector<std::string>{"at 1"});
    Step(0.5f);
    EXPECT_EQ(calls.size(), 1u);
    Step(0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"at 1", "at 2"}));
    Step(1);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(SequenceTest, StepAfterACallbackStartsFromWhatTheCallbackLeft) {
    // Shrink a label, change it while it is invisible, grow it back.
    label->SetLocalScale({1, 1, 1});
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::Scale(*label, 0, 0.5f));
    s.AppendCallback([this] { label->SetName("Label 250"); });
    // The start value is read when the step begins, not when it is appended. The label is at 1 now
    // but at 0 by then, so halfway through it must be at 0.5; a start taken now would hold it at
    // 1.
    s.Append(Tweens::Scale(*label, 1, 0.25f).SetEase(Ease::Linear));
    Step(0.5f);
    EXPECT_EQ(label->localScale().x, 0);
    EXPECT_EQ(label->name(), "Label 250");
    Step(0.125f);
    EXPECT_NEAR(label->localScale().x, 0.5f, 1e-4f);
    Step(0.125f);
    EXPECT_EQ(label->localScale().x, 1);
}

TEST_F(SequenceTest, JoinAndInsertPlayAlongside) {
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalMoveX(*panel, 10, 1).SetEase(Ease::Linear));
    // Join starts together with the step appended before it, at 0, and runs to 2. Insert takes an
    // absolute time, and the next Append waits for the longest step, so it runs from 2 to 3.
    s.Join(Tweens::LocalMoveY(*panel, 20, 2).SetEase(Ease::Linear));
    s.Insert(0.5f, Tweens::LocalMoveX(*label, 4, 0.5f).SetEase(Ease::Linear));
    s.Append(Tweens::LocalMoveZ(*panel, 1, 1).SetEase(Ease::Linear));  // after the longest step
    EXPECT_FLOAT_EQ(s.Duration(), 3);
    // At 0.75 s x is 7.5 of 10, y is 20 * 0.75 / 2 = 7.5, and the label is halfway through its own
    // half second, at 2.
    Step(0.75f);
    EXPECT_NEAR(panel->localPosition().x, 7.5f, 1e-4f);
    EXPECT_NEAR(panel->localPosition().y, 7.5f, 1e-4f);
    EXPECT_NEAR(label->localPosition().x, 2, 1e-4f);
    // Now at 2.5 s, halfway through the last step.
    Step(1.75f);
    EXPECT_EQ(panel->localPosition().y, 20);
    EXPECT_NEAR(panel->localPosition().z, 0.5f, 1e-4f);
}

TEST_F(SequenceTest, KillWithoutCompletingSkipsTheRest) {
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::Scale(*panel, 2, 1).SetEase(Ease::Linear));
    s.AppendCallback(Record("never"));
    s.OnComplete(Record("never either"));
    Step(0.5f);
    s.Kill();
    Step(2);
    // Halfway from 1 to 2: the kill leaves the value where it was.
    EXPECT_NEAR(panel->localScale().x, 1.5f, 1e-4f);
    EXPECT_TRUE(calls.empty());
    // A dead sequence accepts further calls without effect.
    s.Kill();
    s.Append(Tweens::Scale(*label, 2, 1));  // appending to a dead sequence changes nothing
}

TEST_F(SequenceTest, KillWithCompleteRunsWhatIsLeftInOrder) {
    Sequence s = Tweens::NewSequence();
    s.AppendCallback(Record("first"));
    s.Append(Tweens::Scale(*panel, 2, 1));
    s.AppendCallback(Record("second"));
    s.Append(Tweens::Scale(*label, 3, 1));
    s.OnComplete(Record("done"));
    Step(0.1f);
    // Completing runs only what is still to come: "first" has already fired and must not fire
    // again, while the panel and label go to their end values.
    s.Kill(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "done"}));
    EXPECT_EQ(panel->localScale().x, 2);
    EXPECT_EQ(label->localScale().x, 3);
}

TEST_F(SequenceTest, CallbackThatKillsItsSequenceStopsIt) {
    Sequence s = Tweens::NewSequence();
    // The kill comes from inside the sequence's own update, and the next callback, due at the same
    // moment, must not run any more.
    s.AppendCallback([&] {
        calls.push_back("kill");
        s.Kill();
    });
    s.AppendCallback(Record("never"));
    Step(1);
    EXPECT_EQ(calls, std::vector<std::string>{"kill"});
}

TEST_F(SequenceTest, TweenStartedByACallbackMovesFromTheNextFrame) {
    Sequence s = Tweens::NewSequence();
    s.AppendCallback([this] { Tweens::LocalMoveX(*label, 10, 1).SetEase(Ease::Linear); });
    // The new tween does not receive the rest of the frame that started it; the next half second
    // takes it to 5 of 10.
    Step(0.5f);
    EXPECT_EQ(label->localPosition().x, 0);
    Step(0.5f);
    EXPECT_NEAR(label->localPosition().x, 5, 1e-4f);
}

TEST_F(SequenceTest, DestroyedStepTargetEndsTheSequenceSilently) {
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::Scale(*panel, 2, 1));
    s.AppendCallback(Record("after panel"));
    s.Append(Tweens::Scale(*label, 2, 1));
    s.OnComplete(Record("done"));
    Step(0.5f);
    // The label's turn would come at 1 s. Losing it ends the whole sequence now, so even the
    // earlier callback after the panel and the completion callback stay silent.
    scene.Destroy(label);  // a step still to come
    scene.FlushDestroyed();
    Step(3);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, FinishedStepsTargetMayGo) {
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::Scale(*panel, 2, 1));
    s.Append(Tweens::Scale(*label, 2, 1));
    s.OnComplete(Record("done"));
    Step(1.5f);
    // The panel's step ended at 1 s, so at 1.5 s the sequence no longer needs it and completes as
    // usual.
    scene.Destroy(panel);
    scene.FlushDestroyed();
    Step(1);
    EXPECT_EQ(calls, std::vector<std::string>{"done"});
    EXPECT_EQ(label->localScale().x, 2);
}

TEST_F(SequenceTest, CallbackOfADestroyedOwnerIsSkipped) {
    Node* owner = scene.CreateNode("Owner");
    Sequence s = Tweens::NewSequence();
    s.AppendInterval(1);
    // Naming an owner ties only this callback to it. Unlike a lost step target, a lost owner does
    // not end the sequence.
    s.AppendCallback(*owner, Record("owner's"));
    s.AppendCallback(Record("anyone's"));
    scene.Destroy(owner);
    scene.FlushDestroyed();
    Step(2);
    EXPECT_EQ(calls, std::vector<std::string>{"anyone's"});
}

TEST_F(SequenceTest, LoopingSequenceReplaysItsCallbacks) {
    Sequence s = Tweens::NewSequence();
    s.AppendCallback(Record("tick"));
    s.Append(Tweens::LocalMoveX(*panel, 10, 1).SetEase(Ease::Linear));
    s.SetLoops(3);
    // The callback sits at the start of each loop, so it fires at 0, 1 and 2 s; the half second
    // beyond the last loop must not start a fourth.
    Step(0.5f, 7);  // 3.5 s: three loops
    EXPECT_EQ(calls, (std::vector<std::string>{"tick", "tick", "tick"}));
    EXPECT_EQ(panel->localPosition().x, 10);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, YoyoSequencePlaysBackwards) {
    panel->SetLocalPosition({0, 0, 0});
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalMoveX(*panel, 10, 1).SetEase(Ease::Linear));
    s.Append(Tweens::LocalMoveY(*panel, 10, 1).SetEase(Ease::Linear));
    s.SetLoops(2, LoopType::Yoyo);
    // Two seconds forward and half a second back: the later y step is undone first, while x still
    // rests at its end.
    Step(2.5f);
    EXPECT_EQ(panel->localPosition().x, 10);
    EXPECT_NEAR(panel->localPosition().y, 5, 1e-4f);
    // 1.5 s back: y is fully undone and x is halfway home.
    Step(1);
    EXPECT_NEAR(panel->localPosition().x, 5, 1e-4f);
    EXPECT_EQ(panel->localPosition().y, 0);
    Step(1);
    EXPECT_EQ(panel->localPosition().x, 0);
}

TEST_F(SequenceTest, ATweenCannotBeInTwoSequencesOrInsideItself) {
    Tween t = Tweens::Scale(*panel, 2, 1);
    Sequence a = Tweens::NewSequence();
    Sequence b = Tweens::NewSequence();
    a.Append(t);
    b.Append(t);  // refused with a log line
    b.Append(a);
    a.Append(b);  // a cycle: refused
    a.Append(a);
    // Only a, one second long, is inside b. Had t been taken a second time, b would last 2.
    EXPECT_FLOAT_EQ(b.Duration(), 1);
    // The tween still plays through both levels: b drives a, and a drives t.
    Step(1);
    EXPECT_EQ(panel->localScale().x, 2);
}

TEST_F(SequenceTest, KillingAStepLeavesItOut) {
    Tween step = Tweens::Scale(*label, 2, 1);
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::Scale(*panel, 2, 1)).Append(step).AppendCallback(Record("end"));
    // Killed before its turn, the step never touches the label, and unlike a destroyed target it
    // lets the sequence run on to its last callback.
    step.Kill();
    Step(3);
    EXPECT_EQ(label->localScale().x, 1);
    EXPECT_EQ(calls, std::vector<std::string>{"end"});
}

}  // namespace
}  // namespace hm
