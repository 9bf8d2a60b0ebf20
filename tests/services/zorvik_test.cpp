// The game's utilities: delayed actions in scaled time owned by their component, and the
// depth-first child search.
#include "services/zorvik.hpp"

#include <gtest/gtest.h>

#include "platform/app/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/time.hpp"
#include "support/probe_components.hpp"

namespace hm {
namespace {

TEST(Zorvik, ExecuteAfterTimeWaitsScaledTimeOnceAndEndsWithItsComponent) {
    Engine engine;
    Scene scene;
    test::Probe* owner = scene.CreateNode("Owner")->AddComponent<test::Probe>();
    test::Probe* doomed = scene.CreateNode("Doomed")->AddComponent<test::Probe>();
    int ran = 0;
    int orphanRan = 0;
    Time::SetTimeScale(0.5f);  // slow motion stretches the wait
    Zorvik::ExecuteAfterTime(*owner, 1.0f, [&] { ++ran; });
    Zorvik::ExecuteAfterTime(*doomed, 0.1f, [&] { ++orphanRan; });
    scene.Destroy(&doomed->node());
    scene.FlushDestroyed();

    engine.RunFrames(110, 0.01f);  // 0.55 scaled seconds
    EXPECT_EQ(ran, 0);
    engine.RunFrames(100, 0.01f);
    EXPECT_EQ(ran, 1);
    engine.RunFrames(300, 0.01f);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(orphanRan, 0);
    Time::SetTimeScale(1);
}

TEST(Zorvik, RecursiveFindChildComparesEachChildBeforeSearchingBelowIt) {
    Scene scene;
    Node* root = scene.CreateNode("Root");
    Node* arm = scene.CreateNode("Arm", root);
    Node* deep = scene.CreateNode("Gun", scene.CreateNode("Hand", arm));
    scene.CreateNode("Gun", root);  // a later sibling of Arm
    Node* early = scene.CreateNode("Hand", root);

    EXPECT_EQ(Zorvik::RecursiveFindChild(root, "Gun"), deep);  // Arm's subtree comes first
    EXPECT_NE(Zorvik::RecursiveFindChild(root, "Hand"), early);
    EXPECT_EQ(Zorvik::RecursiveFindChild(root, "Root"), nullptr);  // the parent itself is not searched
    EXPECT_EQ(Zorvik::RecursiveFindChild(nullptr, "Gun"), nullptr);
}

}  // namespace
}  // namespace hm
