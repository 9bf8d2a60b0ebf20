// Methods that files may name: components register them by name so that button clicks,
// slider changes and animation events wired in a scene can call them.
//     HM_REGISTER_METHOD(PlayerController, OnRestartButton);
// A method takes no argument, or one bool, int, float or string argument.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace hm {

class Component;

// The argument of a call: none, or the value a control passes (a slider's value).
using MethodArgument = std::variant<std::monostate, bool, int, float, std::string>;

class MethodRegistry {
public:
    using Invoker = std::function<void(Component&, const MethodArgument&)>;

    static bool Register(std::string_view type, std::string_view method, Invoker invoker);
    // The invoker of `type.method`, or null.
    static const Invoker* Find(std::string_view type, std::string_view method);
    // Calls `method` on every component of the node's that registered it (an animation event).
    // Returns how many were called.
    static int SendMessage(class Node& node, std::string_view method, const MethodArgument& argument = {});
};

namespace method_detail {

template <class A>
std::optional<A> Convert(const MethodArgument& arg);

template <class T, class A>
MethodRegistry::Invoker MakeInvoker(void (T::*method)(A)) {
    using Arg = std::remove_cvref_t<A>;
    return [method](Component& c, const MethodArgument& arg) {
        std::optional<Arg> value = Convert<Arg>(arg);
        (static_cast<T&>(c).*method)(value ? *value : Arg{});
    };
}

template <class T>
MethodRegistry::Invoker MakeInvoker(void (T::*method)()) {
    return [method](Component& c, const MethodArgument&) { (static_cast<T&>(c).*method)(); };
}

}  // namespace method_detail

}  // namespace hm

#define HM_METHOD_CONCAT_INNER(a, b) a##b
#define HM_METHOD_CONCAT(a, b) HM_METHOD_CONCAT_INNER(a, b)
#define HM_REGISTER_METHOD(Type, Method)                                                    \
    namespace {                                                                             \
    [[maybe_unused]] const bool HM_METHOD_CONCAT(kMethodRegistered_, __LINE__) =            \
        ::hm::MethodRegistry::Register(Type::kTypeName, #Method,                            \
                                       ::hm::method_detail::MakeInvoker(&Type::Method));    \
    }
