/*
 * Carries out and checks wired calls by turning the type and method names in each entry into a
 * registered invoker. An entry with an asset set goes to the asset registry; otherwise the node is
 * searched for a live component of the named type. Invoke looks targets up anew on each run, so it
 * copes with nodes that have gone since Validate accepted the list.
 */
#include "platform/assets/action_list.hpp"

#include "platform/assets/asset_method_registry.hpp"
#include "platform/core/log.hpp"

namespace hm {

namespace {
// The name must equal the component's own type name, so a base type's name finds nothing. With
// duplicates on the node, the first live one wins.
Component* FindTypedComponent(Node& node, const std::string& type) {
    for (auto& c : node.components())
        if (!c->IsDestroyed() && type == c->TypeName()) return c.get();
    return nullptr;
}

// The entry's own argument wins: with "5" in the entry, a slider's value is dropped and "5" is
// passed.
MethodArgument ArgumentOf(const ActionEntry& e, const MethodArgument& value) {
    return e.argument.empty() ? value : MethodArgument{e.argument};
}

// Needs a set `e.asset`; Invoke tests that before coming here.
void InvokeOnAsset(const ActionEntry& e, const MethodArgument& value) {
    Asset* asset = e.asset.Get();
    const AssetMethodRegistry::Invoker* invoker = AssetMethodRegistry::Find(asset->TypeName(), e.method);
    if (e.component != asset->TypeName() || !invoker) {
        Log::Warning("action " + e.component + "." + e.method + " on " + asset->assetPath() + " has no target");
        return;
    }
    (*invoker)(*asset, ArgumentOf(e, value));
}

std::string ValidateAssetEntry(const ActionEntry& e, const std::string& at) {
    if (e.target) return at + ": names both a target node and an asset";
    if (e.component != e.asset->TypeName())
        return at + ": asset \"" + e.asset->assetPath() + "\" is a " + e.asset->TypeName() + ", not a \"" +
               e.component + "\"";
    if (!AssetMethodRegistry::Find(e.component, e.method))
        return at + ": no method \"" + e.method + "\" on asset type \"" + e.component + "\"";
    return {};
}
}  // namespace

void ActionList::Invoke(const MethodArgument& value) const {
    // Copy: a call may change this list (a button rewired by its handler).
    std::vector<ActionEntry> calls = entries;
    for (const ActionEntry& e : calls) {
        if (e.asset) {
            InvokeOnAsset(e, value);
            continue;
        }
        // An earlier call in this loop may have destroyed the node, so it is tested just before
        // use and skipped without a warning.
        Node* node = e.target.Get();
        if (!node || node->IsDestroyed()) continue;
        Component* c = FindTypedComponent(*node, e.component);
        const MethodRegistry::Invoker* invoker = MethodRegistry::Find(e.component, e.method);
        if (!c || !invoker) {
            Log::Warning("action " + e.component + "." + e.method + " on " + node->Path() + " has no target");
            continue;
        }
        (*invoker)(*c, ArgumentOf(e, value));
    }
}

void ActionList::Add(Node* target, std::string component, std::string method, std::string argument) {
    // `asset` stays unset, which makes Invoke and Validate take the node path.
    entries.push_back({target, std::move(component), std::move(method), std::move(argument)});
}

std::string ActionList::Validate() const {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ActionEntry& e = entries[i];
        std::string at = "entries[" + std::to_string(i) + "]";
        // Same asset-first choice as in Invoke, so the check covers the route that the call will
        // take.
        if (e.asset) {
            if (std::string problem = ValidateAssetEntry(e, at); !problem.empty()) return problem;
            continue;
        }
        if (!e.target) return at + ": no target node";
        if (!MethodRegistry::Find(e.component, e.method))
            return at + ": no method \"" + e.method + "\" on component \"" + e.component + "\"";
        if (!FindTypedComponent(*e.target, e.component))
            return at + ": node \"" + e.target->Path() + "\" has no component \"" + e.component + "\"";
    }
    return {};
}

}  // namespace hm
