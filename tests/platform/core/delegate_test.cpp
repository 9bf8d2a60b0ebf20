// Multicast callbacks: order, changes during a call, owners that die.
#include <gtest/gtest.h>

#include "platform/core/delegate.hpp"
#include "platform/core/node.hpp"

namespace hm {
namespace {

TEST(DelegateTest, HandlersRunInRegistrationOrderWithTheArguments) {
    Delegate<int, const std::string&> d;
    std::vector<std::string> calls;
    d.Add([&](int n, const std::string& s) { calls.push_back("first " + std::to_string(n) + s); });
    d.Add([&](int n, const std::string& s) { calls.push_back("second " + std::to_string(n) + s); });
    d.Invoke(3, "x");
    EXPECT_EQ(calls, (std::vector<std::string>{"first 3x", "second 3x"}));
}

TEST(DelegateTest, ChangesDuringACallTakeEffectFromTheNextCall) {
    Delegate<> d;
    std::vector<int> calls;
    // The token is declared ahead of the first handler so that its lambda can capture it by
    // reference. It gets its real value from the second Add, which happens before Invoke.
    DelegateToken second = 0;
    d.Add([&] {
        calls.push_back(1);
        d.Remove(second);               // still runs in this call
        d.Add([&] { calls.push_back(3); });  // does not run in this call
    });
    second = d.Add([&] { calls.push_back(2); });
    d.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    calls.clear();
    // In this second call the first handler runs again and adds one more handler that has to wait
    // in its turn, so 3 is recorded once, by the handler added in the previous call.
    d.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST(DelegateTest, AHandlerWithADestroyedOwnerIsSkipped) {
    Delegate<> d;
    int calls = 0;
    auto owner = std::make_unique<Node>("listener");
    d.Add(owner.get(), [&] { ++calls; });
    EXPECT_TRUE(d.HasSubscribers());
    owner.reset();
    d.Invoke();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(d.HasSubscribers());
}

TEST(DelegateTest, RemoveOwnerDropsOnlyThatOwnersHandlers) {
    Delegate<> d;
    Node a("a"), b("b");
    std::string calls;
    d.Add(&a, [&] { calls += "a"; });
    d.Add(&b, [&] { calls += "b"; });
    // Owner a registers on both sides of b, so RemoveOwner has to find entries that are not next
    // to each other and keep the one in between.
    d.Add(&a, [&] { calls += "A"; });
    d.RemoveOwner(&a);
    d.Invoke();
    EXPECT_EQ(calls, "b");
}

}  // namespace
}  // namespace hm
