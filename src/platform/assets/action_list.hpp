// ActionList: calls a designer wired in a file (a button's click, a slider's change):
// each entry names a target node, a component type on it, a method and an optional
// argument; or, instead of the node, a shared settings asset ("@settings/kit/flag.json")
// with its type as the component. Entries are checked when the file loads; an unknown
// target or method refuses it.
#pragma once

#include <string>
#include <vector>

#include "platform/assets/asset.hpp"
#include "platform/assets/method_registry.hpp"
#include "platform/core/fields.hpp"
#include "platform/core/node.hpp"

namespace hm {

struct ActionEntry {
    Ref<Node> target;
    std::string component;
    std::string method;
    // Passed when the caller gives no value of its own; empty means none.
    std::string argument;
    // Called instead of a component on `target` when set; `component` then names its type.
    Ref<Asset> asset{};

    void Fields(FieldVisitor& f) {
        f("target", target);
        f("component", component);
        f("method", method);
        f("argument", argument);
        f("asset", asset);
    }
};

class ActionList {
public:
    std::vector<ActionEntry> entries;

    void Fields(FieldVisitor& f) {
        f("entries", entries);
        f.OnActionList(*this);
    }

    // Calls every entry in order; `value` (a slider's value) is used where the entry has no argument.
    void Invoke(const MethodArgument& value = {}) const;
    // Adds a call made in code rather than in a file.
    void Add(Node* target, std::string component, std::string method, std::string argument = {});
    bool empty() const { return entries.empty(); }
    // The first problem with the entries ("entries[0]: no method ..."), or empty.
    std::string Validate() const;
};

}  // namespace hm
