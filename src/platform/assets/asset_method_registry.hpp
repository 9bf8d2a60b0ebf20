// Methods of settings assets that files may name, so that an action list can call a shared
// asset (a variable's Reverse, an event's Raise) as it calls a component:
//     HM_REGISTER_ASSET_METHOD(BoolVariable, Reverse);
// An overloaded method names the overload to use:
//     HM_REGISTER_ASSET_METHOD_OF(IntVariable, Add, void (IntVariable::*)(int));
// A method takes no argument, or one bool, int, float or string argument.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <type_traits>

#include "platform/assets/method_registry.hpp"

namespace hm {

class Asset;

class AssetMethodRegistry {
public:
    using Invoker = std::function<void(Asset&, const MethodArgument&)>;

    static bool Register(std::string_view type, std::string_view method, Invoker invoker);
    // The invoker of `type.method`, or null.
    static const Invoker* Find(std::string_view type, std::string_view method);
};

namespace method_detail {

template <class T, class A>
AssetMethodRegistry::Invoker MakeAssetInvoker(void (T::*method)(A)) {
    using Arg = std::remove_cvref_t<A>;
    return [method](Asset& asset, const MethodArgument& arg) {
        std::optional<Arg> value = Convert<Arg>(arg);
        (static_cast<T&>(asset).*method)(value ? *value : Arg{});
    };
}

template <class T>
AssetMethodRegistry::Invoker MakeAssetInvoker(void (T::*method)()) {
    return [method](Asset& asset, const MethodArgument&) { (static_cast<T&>(asset).*method)(); };
}

}  // namespace method_detail

}  // namespace hm

#define HM_REGISTER_ASSET_METHOD_OF(Type, Method, Signature)                                   \
    namespace {                                                                                \
    [[maybe_unused]] const bool HM_METHOD_CONCAT(kAssetMethodRegistered_, __LINE__) =          \
        ::hm::AssetMethodRegistry::Register(                                                   \
            Type::kTypeName, #Method, ::hm::method_detail::MakeAssetInvoker(static_cast<Signature>(&Type::Method))); \
    }
#define HM_REGISTER_ASSET_METHOD(Type, Method)                                                 \
    namespace {                                                                                \
    [[maybe_unused]] const bool HM_METHOD_CONCAT(kAssetMethodRegistered_, __LINE__) =          \
        ::hm::AssetMethodRegistry::Register(Type::kTypeName, #Method,                          \
                                            ::hm::method_detail::MakeAssetInvoker(&Type::Method)); \
    }
