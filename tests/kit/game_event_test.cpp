// Events: every registered listener answers a raise once per registration, in order, even
// when listeners leave or join the list from inside their responses.
#include "kit/game_event.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kit/game_event_listener.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/core/log.hpp"
#include "support/kit_scene.hpp"

namespace hm {

// A listener whose response the test scripts.
class ScriptedListener : public GameEventListener {
    HM_COMPONENT(ScriptedListener)
public:
    std::function<void()> onResponse;
    void Response() override {
        if (onResponse) onResponse();
    }
};

HM_REGISTER_COMPONENT(ScriptedListener)

namespace {

// Listeners on a plain node (no scene): only the event's list decides who answers.
class GameEventRaise : public ::testing::Test {
protected:
    // Listener `name`, which notes its name in `order` and then runs `then`.
    ScriptedListener* Make(const std::string& name, std::function<void()> then = {}) {
        auto* listener = holder_.AddComponent<ScriptedListener>();
        listener->onResponse = [this, name, then] {
            order.push_back(name);
            if (then) then();
        };
        return listener;
    }
    std::vector<std::string> Raised() {
        order.clear();
        event.Raise();
        return order;
    }

    Node holder_{"Listeners"};
    GameEvent event;
    std::vector<std::string> order;
};

using Names = std::vector<std::string>;

TEST_F(GameEventRaise, RunsListenersInRegistrationOrderAndATwiceRegisteredOneTwice) {
    ScriptedListener* a = Make("a");
    ScriptedListener* b = Make("b");
    event.Register(a);
    event.Register(b);
    event.Register(a);
    EXPECT_EQ(Raised(), (Names{"a", "b", "a"}));
    event.UnRegister(a);  // the first occurrence only
    EXPECT_EQ(Raised(), (Names{"b", "a"}));
}

TEST_F(GameEventRaise, AListenerLeavingDuringTheRaiseDoesNotMakeTheNextOneMissIt) {
    ScriptedListener* a = nullptr;
    a = Make("a", [&] { event.UnRegister(a); });
    ScriptedListener* b = Make("b");
    ScriptedListener* c = Make("c");
    for (ScriptedListener* l : {a, b, c}) event.Register(l);
    EXPECT_EQ(Raised(), (Names{"a", "b", "c"}));
    EXPECT_EQ(Raised(), (Names{"b", "c"}));
}

TEST_F(GameEventRaise, RemovingAnEarlierListenerKeepsTheRestOfTheRaise) {
    ScriptedListener* a = Make("a");
    ScriptedListener* b = Make("b", [&] { event.UnRegister(a); });
    ScriptedListener* c = Make("c");
    for (ScriptedListener* l : {a, b, c}) event.Register(l);
    EXPECT_EQ(Raised(), (Names{"a", "b", "c"}));
}

TEST_F(GameEventRaise, AListenerRemovedBeforeItsTurnDoesNotRun) {
    ScriptedListener* c = Make("c");
    ScriptedListener* a = Make("a", [&] { event.UnRegister(c); });
    ScriptedListener* b = Make("b");
    for (ScriptedListener* l : {a, b, c}) event.Register(l);
    EXPECT_EQ(Raised(), (Names{"a", "b"}));
}

TEST_F(GameEventRaise, AListenerRegisteredDuringTheRaiseRunsAtItsEnd) {
    ScriptedListener* late = Make("late");
    ScriptedListener* a = Make("a", [&] {
        if (event.listeners.size() == 2) event.Register(late);
    });
    ScriptedListener* b = Make("b");
    event.Register(a);
    event.Register(b);
    EXPECT_EQ(Raised(), (Names{"a", "b", "late"}));
}

TEST_F(GameEventRaise, ARaiseFromInsideAResponseSkipsNoOneInEitherRaise) {
    // a leaves and raises again: the inner raise runs b; the outer one still runs b after a.
    ScriptedListener* a = nullptr;
    a = Make("a", [&] {
        event.UnRegister(a);
        event.Raise();
    });
    ScriptedListener* b = Make("b");
    event.Register(a);
    event.Register(b);
    EXPECT_EQ(Raised(), (Names{"a", "b", "b"}));
}

TEST_F(GameEventRaise, ResponsesRaisingTheirOwnEventForeverAreCutOff) {
    // Two listeners that both raise again would double the calls at every level.
    int responses = 0;
    ScriptedListener* loop = Make("loop", [&] {
        ++responses;
        event.Raise();
    });
    event.Register(loop);
    event.Register(loop);
    LogCapture log;
    event.Raise();
    EXPECT_EQ(responses, static_cast<int>(GameEvent::kMaxNestedRaises));
    EXPECT_TRUE(log.Contains("raised from its own responses")) << log.Joined();
    order.clear();
    responses = 0;
    loop->onResponse = [&] { ++responses; };
    event.Raise();
    EXPECT_EQ(responses, 2) << "the event works normally afterwards";
}

TEST_F(GameEventRaise, ADestroyedListenerLeavesTheListWithoutRunning) {
    auto gone = std::make_unique<Node>("Gone");
    ScriptedListener* lost = gone->AddComponent<ScriptedListener>();
    lost->onResponse = [this] { order.push_back("lost"); };
    ScriptedListener* b = Make("b");
    event.Register(lost);
    event.Register(b);
    gone.reset();
    EXPECT_EQ(Raised(), (Names{"b"}));
    EXPECT_EQ(event.listeners.size(), 1u);
}

// Listener components in scenes: they register while enabled, and the event outlives scenes.
class GameEventListenerScene : public test::KitSceneTest {};

const char* kListenerScene = R"({"nodes": [
  {"name": "Counter", "components": [{"component": "Probe"}]},
  {"name": "Listener", "components": [{"component": "GameEventListener", "gameEvent": "@kit_test/ping.json",
    "response": {"entries": [{"target": "Counter", "component": "Probe", "method": "Add", "argument": "1"}]}}]}]})";

TEST_F(GameEventListenerScene, AnswersWhileEnabledOnly) {
    GameEvent& ping = AddAsset<GameEvent>("ping");
    Load(kListenerScene);
    ping.Raise();
    EXPECT_EQ(Count("Counter"), 1);
    NodeAt("Listener").SetActive(false);
    ping.Raise();
    EXPECT_EQ(Count("Counter"), 1);
    NodeAt("Listener").SetActive(true);
    ping.Raise();
    EXPECT_EQ(Count("Counter"), 2);
}

TEST_F(GameEventListenerScene, TheSharedEventKeepsOnlyTheListenersOfTheLoadedScene) {
    GameEvent& ping = AddAsset<GameEvent>("ping");
    Load(kListenerScene);
    Load(kListenerScene);  // the first scene is unloaded
    ASSERT_EQ(ping.listeners.size(), 1u);
    ping.Raise();
    EXPECT_EQ(Count("Counter"), 1);
    SceneManager::Shutdown();
    EXPECT_TRUE(ping.listeners.empty());
    ping.Raise();
}

}  // namespace
}  // namespace hm
