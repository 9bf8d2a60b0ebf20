/*
 * Copies the local pose of each node in the active and persistent scenes into a list, then blends
 * between that list and the current poses while a picture is drawn. RememberBeforeStep has to run
 * before each step, or the blend starts from an older pose.
 */
#include "platform/app/drawn_poses.hpp"

#include "platform/assets/scene_manager.hpp"
#include "platform/core/node.hpp"
#include "platform/core/scene.hpp"

namespace hm {
namespace {

template <class Visit>
void ForEachSceneNode(Node& node, const Visit& visit) {
    visit(node);
    for (Node* child : node.children()) ForEachSceneNode(*child, visit);
}

template <class Visit>
void ForEachNode(const Visit& visit) {
    if (Scene* active = SceneManager::GetActiveScene())
        for (Node* root : active->roots()) ForEachSceneNode(*root, visit);
    for (Node* root : SceneManager::PersistentScene().roots()) ForEachSceneNode(*root, visit);
}

}  // namespace

void DrawnPoses::Remember(Node& node) {
    remembered_.push_back({Ref<Node>(&node), node.parent(), {node.localPosition(), node.localRotation(), node.localScale()}});
}

void DrawnPoses::RememberBeforeStep() {
    remembered_.clear();
    ForEachNode([this](Node& node) { Remember(node); });
}

void DrawnPoses::DrawBlended(float blend, const std::function<void()>& draw) {
    moved_.clear();
    for (const RememberedPose& before : remembered_) {
        Node* node = before.node.Get();
        // Poses are local, so a blend across two parents would mix two different spaces. The old
        // parent is only compared, never followed.
        if (!node || node->parent() != before.parent) continue;
        const Pose now{node->localPosition(), node->localRotation(), node->localScale()};
        const Pose& was = before.pose;
        if (now == was) continue;
        moved_.push_back({node, now});
        // With blend 0.25, a node that went from x 2 to x 4 is drawn at 2.5.
        node->SetDrawnLocalPose(Vector3::Lerp(was.position, now.position, blend),
                                Quaternion::Slerp(was.rotation, now.rotation, blend),
                                Vector3::Lerp(was.scale, now.scale, blend));
    }
    draw();
    // These are plain pointers, so `draw` must not destroy nodes.
    for (const MovedNode& m : moved_) m.node->SetDrawnLocalPose(m.now.position, m.now.rotation, m.now.scale);
}

}  // namespace hm
