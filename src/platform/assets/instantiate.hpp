// Cloning node trees: every node, component and field value is copied; references that
// point inside the cloned tree point at the clones, references outside stay as they were.
#pragma once

#include <memory>

#include "platform/core/node.hpp"
#include "platform/core/scene.hpp"

namespace hm {

// A detached copy of the tree (no hooks run).
std::unique_ptr<Node> CloneTree(const Node& original);
// A copy placed in the scene (under parent, or as a root); its components wake at once.
Node* Instantiate(const Node& original, Scene& scene, Node* parent = nullptr);
Node* Instantiate(const Node& original, Scene& scene, Vector3 position, Quaternion rotation, Node* parent = nullptr);

}  // namespace hm
