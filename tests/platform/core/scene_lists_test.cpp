// The scene's lists of components by type follow every component that joins or leaves, in
// the order the components were made, without being built again from the whole scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene.hpp"
#include "support/probe_components.hpp"

namespace hm {
namespace {

using test::Probe;
using test::RecordHolder;

std::vector<std::string> Labels(const Scene& scene) {
    std::vector<std::string> labels;
    for (const Probe* probe : scene.FindObjectsOfType<Probe>(true)) labels.push_back(probe->label);
    return labels;
}

Probe* AddProbe(Scene& scene, const std::string& label, Node* parent = nullptr) {
    Probe* probe = scene.CreateNode(label, parent)->AddComponent<Probe>();
    probe->label = label;
    return probe;
}

TEST(SceneLists, FollowComponentsThatJoinAndLeaveInCreationOrder) {
    Scene scene;
    AddProbe(scene, "a");
    Probe* b = AddProbe(scene, "b");
    scene.CreateNode("holder")->AddComponent<RecordHolder>();
    ASSERT_EQ(Labels(scene), (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(scene.FindObjectsOfType<RecordHolder>().size(), 1u);

    AddProbe(scene, "c", &b->node());
    AddProbe(scene, "d");
    EXPECT_EQ(Labels(scene), (std::vector<std::string>{"a", "b", "c", "d"}));

    scene.Destroy(&b->node());  // its child c goes with it
    scene.FlushDestroyed();
    EXPECT_EQ(Labels(scene), (std::vector<std::string>{"a", "d"}));
    EXPECT_EQ(scene.FindObjectsOfType<RecordHolder>().size(), 1u) << "a list of another type keeps its own";

    Probe* e = AddProbe(scene, "e");
    scene.Destroy(e);
    EXPECT_TRUE(scene.ComponentsOfType<Probe>().back()->IsDestroyed()) << "destroyed this frame: still listed";
    scene.FlushDestroyed();
    EXPECT_EQ(Labels(scene), (std::vector<std::string>{"a", "d"}));
}

}  // namespace
}  // namespace hm
