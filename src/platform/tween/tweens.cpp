/*
 * Builds a core from an owner, a getter, a setter and an end value, hands it to TweenManager and
 * returns a handle to it. The node moves and the scale wrap the node's own accessors, while
 * FloatTo and ColorTo take the caller's. The node lambdas hold plain pointers, so they may run
 * only while the owner lives. A sequence takes the same route with an empty core.
 */
#include "platform/tween/tweens.hpp"

#include <cmath>

#include "platform/tween/property_tween.hpp"
#include "platform/tween/sequence_core.hpp"
#include "platform/tween/tween_manager.hpp"

namespace hm {

// A node or component can still be reachable after it was destroyed, so a non-null pointer is not
// enough for these two; other objects count as live while the reference finds them.
bool IsTweenTargetLive(const RefBase& target) {
    Object* object = target.GetObject();
    if (!object) return false;
    if (auto* node = dynamic_cast<Node*>(object)) return !node->IsDestroyed();
    if (auto* component = dynamic_cast<Component*>(object)) return !component->IsDestroyed();
    return true;
}

namespace {

template <class V>
Tween Start(const Object& owner, std::function<V()> get, std::function<void(V)> set, V to, float duration) {
    auto core = std::make_shared<PropertyTween<V>>(owner, std::move(get), std::move(set), to);
    // Zero, negative, infinite and NaN durations become 0, so the core gets a finite length: -2
    // gives 0, 0.5 stays 0.5.
    core->duration = std::isfinite(duration) && duration > 0 ? duration : 0.0f;
    TweenManager::Add(core);
    return Tween(core);
}

enum class Space { Local, World };

Tween MoveAxis(Node& node, Space space, int axis, float to, float duration) {
    Node* n = &node;
    auto read = [n, space] { return space == Space::Local ? n->localPosition() : n->position(); };
    auto get = [read, axis] {
        Vector3 p = read();
        return axis == 0 ? p.x : (axis == 1 ? p.y : p.z);
    };
    // The position is read again at every call and one component replaced, so MoveX and MoveY can
    // run on the same node without undoing each other.
    auto set = [n, read, space, axis](float v) {
        Vector3 p = read();
        (axis == 0 ? p.x : (axis == 1 ? p.y : p.z)) = v;
        if (space == Space::Local) n->SetLocalPosition(p);
        else n->SetPosition(p);
    };
    return Start<float>(node, get, set, to, duration);
}

}  // namespace

namespace Tweens {

Tween LocalMoveX(Node& node, float to, float duration) { return MoveAxis(node, Space::Local, 0, to, duration); }
Tween LocalMoveY(Node& node, float to, float duration) { return MoveAxis(node, Space::Local, 1, to, duration); }
Tween LocalMoveZ(Node& node, float to, float duration) { return MoveAxis(node, Space::Local, 2, to, duration); }
Tween MoveX(Node& node, float to, float duration) { return MoveAxis(node, Space::World, 0, to, duration); }
Tween MoveY(Node& node, float to, float duration) { return MoveAxis(node, Space::World, 1, to, duration); }
Tween MoveZ(Node& node, float to, float duration) { return MoveAxis(node, Space::World, 2, to, duration); }

Tween LocalMove(Node& node, Vector3 to, float duration) {
    Node* n = &node;
    return Start<Vector3>(node, [n] { return n->localPosition(); }, [n](Vector3 p) { n->SetLocalPosition(p); }, to,
                          duration);
}

Tween Move(Node& node, Vector3 to, float duration) {
    Node* n = &node;
    return Start<Vector3>(node, [n] { return n->position(); }, [n](Vector3 p) { n->SetPosition(p); }, to, duration);
}

// The start is the whole scale vector, so a node at (1, 2, 1) scaled to 3 ends at (3, 3, 3).
Tween Scale(Node& node, float to, float duration) {
    Node* n = &node;
    return Start<Vector3>(node, [n] { return n->localScale(); }, [n](Vector3 s) { n->SetLocalScale(s); },
                          Vector3{to, to, to}, duration);
}

Tween FloatTo(const Object& owner, std::function<float()> get, std::function<void(float)> set, float to,
              float duration) {
    return Start<float>(owner, std::move(get), std::move(set), to, duration);
}

Tween ColorTo(const Object& owner, std::function<Color()> get, std::function<void(Color)> set, Color to,
              float duration) {
    return Start<Color>(owner, std::move(get), std::move(set), to, duration);
}

Sequence NewSequence() {
    auto core = std::make_shared<SequenceCore>();
    // Add only queues the sequence, so steps the caller appends right away are in place before its
    // first advance.
    TweenManager::Add(core);
    return Sequence(core);
}

}  // namespace Tweens
}  // namespace hm
