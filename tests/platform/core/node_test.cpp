// The scene graph: lookups by name and path, component lookups, transforms.
#include <gtest/gtest.h>

#include "platform/assets/scene_loader.hpp"
#include "platform/core/input.hpp"
#include "support/probe_components.hpp"

namespace hm {
namespace {

using test::Probe;

// Two nodes are called Target, one deep and active, the other shallow and inactive. Three nodes
// carry a probe: Root, the deep Target and the shallow one.
std::unique_ptr<Scene> Tree() {
    SceneLoadResult r = LoadSceneText(R"({"nodes": [
      {"name": "Root", "components": [{"component": "Probe", "label": "root"}], "children": [
        {"name": "A", "children": [{"name": "Target", "components": [{"component": "Probe", "label": "deep"}]}]},
        {"name": "Target", "active": false, "components": [{"component": "Probe", "label": "shallow-off"}]},
        {"name": "B", "children": [{"name": "C"}]}
      ]}
    ]})", "tree.json");
    EXPECT_TRUE(r.scene) << r.error;
    // The move is needed because a member of a local is not moved implicitly on return, and a
    // unique_ptr cannot be copied.
    return std::move(r.scene);
}

TEST(NodeTest, RecursiveFindChildComparesEachChildBeforeItsSubtree) {
    auto scene = Tree();
    Node* root = scene->Find("Root");
    // "A" comes first but is not a match; its subtree is searched before the sibling "Target".
    Node* found = root->RecursiveFindChild("Target");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Path(), "Root/A/Target");
    EXPECT_EQ(root->RecursiveFindChild("Nowhere"), nullptr);
    EXPECT_EQ(root->Find("B/C")->name(), "C");
    EXPECT_EQ(root->Find("B/Missing"), nullptr);
    // A path given to the scene begins with the root node's name, while one given to a node begins
    // below that node.
    EXPECT_EQ(scene->Find("Root/A/Target"), found);
}

TEST(NodeTest, ComponentLookupsSkipInactiveNodesUnlessAsked) {
    auto scene = Tree();
    Node* root = scene->Find("Root");
    // Root and the deep Target count. The probe on the inactive Target is the third, found only
    // when inactive nodes are asked for.
    EXPECT_EQ(root->GetComponentsInChildren<Probe>().size(), 2u);
    EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 3u);
    EXPECT_EQ(scene->FindObjectsOfType<Probe>().size(), 2u);
    EXPECT_EQ(scene->FindObjectsOfType<Probe>(true).size(), 3u);
    // The search begins at the node itself, so its own probe wins over Root's. C and B have none,
    // so the next lookup climbs to Root.
    EXPECT_EQ(scene->Find("Root/A/Target")->GetComponentInParent<Probe>()->label, "deep");
    EXPECT_EQ(scene->Find("Root/B/C")->GetComponentInParent<Probe>()->label, "root");
}

TEST(NodeTest, ReparentingKeepsTheWorldPoseByDefault) {
    Scene scene("t");
    Node* a = scene.CreateNode("A");
    a->SetPosition({10, 0, 0});
    a->SetEulerAngles({0, 90, 0});
    Node* b = scene.CreateNode("B");
    b->SetPosition({1, 2, 3});
    b->SetParent(a);
    // A is moved and turned, so B's local position has to change for its world position to stay at
    // (1, 2, 3).
    EXPECT_NEAR((b->position() - Vector3{1, 2, 3}).magnitude(), 0, 1e-5);
    EXPECT_NEAR((a->InverseTransformPoint(b->position()) - b->localPosition()).magnitude(), 0, 1e-5);
    // With false the local values are kept instead. Without a parent they are also the world
    // values, so B may jump.
    b->SetParent(nullptr, false);
    EXPECT_NEAR((b->position() - b->localPosition()).magnitude(), 0, 1e-5);
}

TEST(NodeTest, EulerAnglesRoundTripAndLookAtFacesTheTarget) {
    const Vector3 cases[] = {{0, 0, 0}, {30, 45, 60}, {10, 270, 5}, {300, 10, 200}};
    for (Vector3 e : cases) {
        Quaternion q = Quaternion::Euler(e);
        // Different angles can describe the same rotation, so the rotations are compared, not the
        // three numbers.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(q.eulerAngles()), q), 0, 0.05) << e.x << " " << e.y << " " << e.z;
    }
    Node n("n");
    n.SetPosition({1, 1, 1});
    // The offset to the target is (0, 0, 4), straight along the forward axis. For the second
    // target it is (3, 0, 0), along the right axis.
    n.LookAt({1, 1, 5});
    EXPECT_NEAR((n.forward() - Vector3::forward()).magnitude(), 0, 1e-5);
    n.LookAt({4, 1, 1});
    EXPECT_NEAR((n.forward() - Vector3::right()).magnitude(), 0, 1e-5);
}

TEST(InputTest, ThePrimaryPointerReportsItsFrameEdgesAndTheBackKeyIsEscape) {
    // Input keeps its state in statics, so the test resets it at both ends to keep pointers and
    // keys from passing between tests.
    Input::Reset();
    Input::Push({InputEventType::PointerDown, {10, 20}, 0, KeyCode::None});
    Input::Push({InputEventType::PointerDown, {99, 99}, 1, KeyCode::None});  // a second finger
    // Pushed events show in the queries after BeginFrame. The position stays at (10, 20) although
    // the second finger came later, because pointer 0 is the primary one.
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), (Vector2{10, 20}));
    Input::Push({InputEventType::PointerMove, {15, 25}, 0, KeyCode::None});
    Input::Push({InputEventType::KeyDown, {}, 0, KeyCode::Back});
    Input::BeginFrame();
    // The press is an edge that lasts one frame, while the held state goes on until the pointer is
    // released.
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    Input::Push({InputEventType::PointerUp, {15, 25}, 0, KeyCode::None});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    Input::Reset();
}

}  // namespace
}  // namespace hm
