/*
 * Keeps a process-wide table from "Type.Method" to a callable and looks calls up in it.
 * Registrations fill the table, SendMessage goes through a node's components and calls those with
 * an entry, and an invoker made for a one-argument method passes the argument through Convert
 * first. Where Convert returns nothing, the method still runs, with a default-constructed value.
 */
#include "platform/assets/method_registry.hpp"

#include <charconv>
#include <cmath>
#include <map>

#include "platform/core/node.hpp"

namespace hm {
namespace {

// Built on first use, so registrations made during static initialisation of other files find it
// ready whatever the order.
std::map<std::string, MethodRegistry::Invoker, std::less<>>& Methods() {
    static std::map<std::string, MethodRegistry::Invoker, std::less<>> methods;
    return methods;
}

std::string Key(std::string_view type, std::string_view method) {
    return std::string(type) + "." + std::string(method);
}

}  // namespace

// A second registration under the same key changes nothing and returns false.
bool MethodRegistry::Register(std::string_view type, std::string_view method, Invoker invoker) {
    return Methods().emplace(Key(type, method), std::move(invoker)).second;
}

const MethodRegistry::Invoker* MethodRegistry::Find(std::string_view type, std::string_view method) {
    auto it = Methods().find(Key(type, method));
    // Map entries do not move, so the pointer outlasts later registrations.
    return it == Methods().end() ? nullptr : &it->second;
}

int MethodRegistry::SendMessage(Node& node, std::string_view method, const MethodArgument& argument) {
    int called = 0;
    // Calls go over a copied list of references, each checked again just before its call, because
    // a called method may destroy, disable or add components.
    std::vector<Ref<Component>> list;
    for (auto& c : node.components()) list.emplace_back(c.get());
    for (auto& ref : list) {
        Component* c = ref.Get();
        if (!c || c->IsDestroyed() || !c->enabled()) continue;
        if (const Invoker* invoker = Find(c->TypeName(), method)) {
            (*invoker)(*c, argument);
            ++called;
        }
    }
    return called;
}

namespace method_detail {

template <>
std::optional<bool> Convert<bool>(const MethodArgument& arg) {
    // A float has no bool form here, so a bool method receives false for it.
    if (auto* b = std::get_if<bool>(&arg)) return *b;
    if (auto* i = std::get_if<int>(&arg)) return *i != 0;
    if (auto* s = std::get_if<std::string>(&arg)) return *s == "true" || *s == "1";
    return std::nullopt;
}

template <>
std::optional<int> Convert<int>(const MethodArgument& arg) {
    if (auto* i = std::get_if<int>(&arg)) return *i;
    if (auto* f = std::get_if<float>(&arg)) {
        // A wired argument past the int range (or not a number) must not reach the cast.
        if (!(std::fabs(*f) < 2147483648.0f)) return std::nullopt;
        return static_cast<int>(*f);
    }
    if (auto* b = std::get_if<bool>(&arg)) return *b ? 1 : 0;
    if (auto* s = std::get_if<std::string>(&arg)) {
        int v = 0;
        auto r = std::from_chars(s->data(), s->data() + s->size(), v);
        if (r.ec == std::errc()) return v;
    }
    return std::nullopt;
}

template <>
std::optional<float> Convert<float>(const MethodArgument& arg) {
    if (auto* f = std::get_if<float>(&arg)) return *f;
    if (auto* i = std::get_if<int>(&arg)) return static_cast<float>(*i);
    if (auto* s = std::get_if<std::string>(&arg)) {
        char* end = nullptr;
        float v = std::strtof(s->c_str(), &end);
        // The whole string must parse: "1.5" gives 1.5, "1.5x" gives nothing.
        if (end && *end == '\0' && !s->empty()) return v;
    }
    return std::nullopt;
}

template <>
std::optional<std::string> Convert<std::string>(const MethodArgument& arg) {
    if (auto* s = std::get_if<std::string>(&arg)) return *s;
    if (auto* i = std::get_if<int>(&arg)) return std::to_string(*i);
    // to_string writes six decimals, so 0.5 becomes "0.500000".
    if (auto* f = std::get_if<float>(&arg)) return std::to_string(*f);
    if (auto* b = std::get_if<bool>(&arg)) return std::string(*b ? "true" : "false");
    return std::nullopt;
}

}  // namespace method_detail
}  // namespace hm
