// Removing a node from its scene some seconds of scaled game time from now. The wait is a
// routine of one of the node's own components, so it ends with the node: a node removed
// earlier by other means is not looked at again.
#pragma once

namespace hm {

class Component;
class Node;

// Removes `node` after `seconds`; the routine belongs to `owner`.
void RemoveNodeAfter(Component& owner, Node& node, float seconds);
// The same, owned by the node's first component (a node without components goes at once).
void RemoveNodeAfter(Node& node, float seconds);

}  // namespace hm
