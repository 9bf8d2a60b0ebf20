// AnimatorPose: the bones one animator moves, their rest pose, and the blend of one frame.
// A frame starts from the rest pose; each layer samples its playing states (two while it
// cross-fades, weighted by the fade) and lays the result over the layers below by its
// weight. Bones a layer's states do not animate are left to the layers below.
#pragma once

#include <string>
#include <vector>

#include "platform/anim/animator_controller.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"

namespace hm {

class Node;

class AnimatorPose {
public:
    // Finds the controller's bones below `root` by name (depth first) and takes their
    // current local pose as the rest pose. Returns the names it did not find.
    std::vector<std::string> Bind(const Node& root, const CompiledController& controller);

    void BeginFrame();
    void BeginLayer();
    // Adds a state sampled at this normalized time with this share of the layer (0..1).
    void AddState(const CompiledController::State& state, double normalizedTime, float share);
    // Lays the layer over what is below it.
    void EndLayer(float layerWeight);
    // Writes the blended pose into the bones that still exist.
    void Apply() const;

    std::size_t boneCount() const { return bones_.size(); }

private:
    struct Channel {
        Quaternion rotation;
        Vector3 position;
        float rotationShare = 0;
        float positionShare = 0;
    };

    std::vector<Ref<Node>> bones_;
    std::vector<char> rotated_;  // some clip turns this bone
    std::vector<char> moved_;    // some clip moves this bone
    std::vector<Quaternion> restRotation_;
    std::vector<Vector3> restPosition_;
    std::vector<Quaternion> rotation_;  // the frame's pose so far
    std::vector<Vector3> position_;
    std::vector<Channel> layer_;        // the layer being built
};

}  // namespace hm
