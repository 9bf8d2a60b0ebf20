// The node variables: shared settings assets that hold scene nodes by weak reference, so a
// node of one scene can be found from another part of the wiring (AssignNode fills them),
// and a template node (a prefab) that CreateNodeOnEvent copies. A node that is destroyed,
// or whose scene is unloaded, reads as absent.
#pragma once

#include <vector>

#include "platform/assets/asset.hpp"
#include "platform/core/node.hpp"

namespace hm {

class NodeVariable : public Asset {
    HM_ASSET(NodeVariable)
public:
    Ref<Node> value;

    void Fields(FieldVisitor& f) override { f("value", value); }

    void Set(Node* node) { value = node; }
    // An absent source changes nothing.
    void Set(const NodeVariable* source) {
        if (source) value = source->value;
    }
    void Clear() { value = nullptr; }
};

class NodeArrayVariable : public Asset {
    HM_ASSET(NodeArrayVariable)
public:
    // Longer arrays are refused by Init: a wired size must not exhaust the memory.
    static constexpr int kMaxLength = 1 << 16;

    std::vector<Ref<Node>> value;

    void Fields(FieldVisitor& f) override { f("value", value); }

    int Length() const { return static_cast<int>(value.size()); }
    // No array: its length is 0.
    void Clear() { value.clear(); }
    // A new array of `length` empty entries; a negative or oversized length changes nothing.
    void Init(int length);
    // Stores `node` at `pos` only when 0 <= pos < Length(); otherwise nothing changes.
    void ReplaceAt(Node* node, int pos);
};

class NodeTemplateVariable : public Asset {
    HM_ASSET(NodeTemplateVariable)
public:
    // A prefab ("@prefabs/crate.json") or any node to copy.
    Ref<Node> value;

    void Fields(FieldVisitor& f) override { f("value", value); }
};

}  // namespace hm
