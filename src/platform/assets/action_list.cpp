#include "platform/assets/action_list.hpp"

#include "platform/core/log.hpp"

namespace hm {

namespace {
Component* FindTypedComponent(Node& node, const std::string& type) {
    for (auto& c : node.components())
        if (!c->IsDestroyed() && type == c->TypeName()) return c.get();
    return nullptr;
}
}  // namespace

void ActionList::Invoke(const MethodArgument& value) const {
    // Copy: a call may change this list (a button rewired by its handler).
    std::vector<ActionEntry> calls = entries;
    for (const ActionEntry& e : calls) {
        Node* node = e.target.Get();
        if (!node || node->IsDestroyed()) continue;
        Component* c = FindTypedComponent(*node, e.component);
        const MethodRegistry::Invoker* invoker = MethodRegistry::Find(e.component, e.method);
        if (!c || !invoker) {
            Log::Warning("action " + e.component + "." + e.method + " on " + node->Path() + " has no target");
            continue;
        }
        (*invoker)(*c, e.argument.empty() ? value : MethodArgument{e.argument});
    }
}

void ActionList::Add(Node* target, std::string component, std::string method, std::string argument) {
    entries.push_back({target, std::move(component), std::move(method), std::move(argument)});
}

std::string ActionList::Validate() const {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ActionEntry& e = entries[i];
        std::string at = "entries[" + std::to_string(i) + "]";
        if (!e.target) return at + ": no target node";
        if (!MethodRegistry::Find(e.component, e.method))
            return at + ": no method \"" + e.method + "\" on component \"" + e.component + "\"";
        if (!FindTypedComponent(*e.target, e.component))
            return at + ": node \"" + e.target->Path() + "\" has no component \"" + e.component + "\"";
    }
    return {};
}

}  // namespace hm
