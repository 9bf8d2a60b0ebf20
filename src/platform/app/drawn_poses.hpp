// DrawnPoses: what a display faster than the game's steps shows between two steps. The game
// moves in steps of 1/60 s; a 144 Hz display would show each step for two or three frames in
// turn, an uneven stutter that a panning camera or a running character makes plain. So the
// nodes' poses before the last step are kept, and a picture drawn between steps shows every
// node that moved (the camera among them) blended between its pose before and after that step.
// The blend is written into the nodes for the picture only and put back bit for bit after it,
// telling no watcher (the physics world never sees it), so the game plays the same whether or
// not anything is drawn.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/core/object.hpp"

namespace hm {

class Node;

class DrawnPoses {
public:
    // Keeps every node's pose, just before a step.
    void RememberBeforeStep();
    // Runs `draw` with each node that moved in the last step placed `blend` of the way (0..1)
    // from its remembered pose to its pose now, then puts the nodes back. A node made or given
    // another parent during the step is drawn where it is.
    void DrawBlended(float blend, const std::function<void()>& draw);

private:
    struct Pose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
        bool operator==(const Pose&) const = default;
    };
    struct RememberedPose {
        Ref<Node> node;
        const Node* parent = nullptr;
        Pose pose;
    };
    struct MovedNode {
        Node* node = nullptr;
        Pose now;
    };
    void Remember(Node& node);

    std::vector<RememberedPose> remembered_;
    std::vector<MovedNode> moved_;
};

}  // namespace hm
