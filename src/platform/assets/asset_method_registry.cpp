/*
 * Keeps one process-wide table from "Type.Method" text to a callable, which Register fills and
 * Find searches.
 */
#include "platform/assets/asset_method_registry.hpp"

#include <map>
#include <string>

namespace hm {
namespace {

std::map<std::string, AssetMethodRegistry::Invoker, std::less<>>& Methods() {
    // Built on first use, so a registration run by another source's static initializer finds the
    // map ready.
    static std::map<std::string, AssetMethodRegistry::Invoker, std::less<>> methods;
    return methods;
}

std::string Key(std::string_view type, std::string_view method) {
    return std::string(type) + "." + std::string(method);
}

}  // namespace

bool AssetMethodRegistry::Register(std::string_view type, std::string_view method, Invoker invoker) {
    // A duplicate key returns false and keeps the first invoker.
    return Methods().emplace(Key(type, method), std::move(invoker)).second;
}

const AssetMethodRegistry::Invoker* AssetMethodRegistry::Find(std::string_view type, std::string_view method) {
    auto it = Methods().find(Key(type, method));
    return it == Methods().end() ? nullptr : &it->second;
}

}  // namespace hm
