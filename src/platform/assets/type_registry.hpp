// The registry of component and asset types by name, so that files can name them.
// Register with HM_REGISTER_COMPONENT(Type) / HM_REGISTER_ASSET(Type) in the type's .cpp.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace hm {

// Forward declarations are enough here, but code that destroys a returned pointer needs the full
// type.
class Component;
class Asset;

class TypeRegistry {
public:
    using ComponentFactory = std::function<std::unique_ptr<Component>()>;
    using AssetFactory = std::function<std::unique_ptr<Asset>()>;

    // Returning a value lets the macros below call this as the initialiser of a constant.
    static bool RegisterComponent(std::string name, ComponentFactory factory);
    static bool RegisterAsset(std::string name, AssetFactory factory);
    // Null when the name is unknown.
    static std::unique_ptr<Component> CreateComponent(std::string_view name);
    static std::unique_ptr<Asset> CreateAsset(std::string_view name);
    static bool HasComponent(std::string_view name);
    static bool HasAsset(std::string_view name);
};

}  // namespace hm

#define HM_REGISTRY_CONCAT_INNER(a, b) a##b
#define HM_REGISTRY_CONCAT(a, b) HM_REGISTRY_CONCAT_INNER(a, b)

// Type needs a kTypeName and a default constructor. The unnamed namespace keeps constants from
// different source files apart when their line numbers match.
#define HM_REGISTER_COMPONENT(Type)                                                          \
    namespace {                                                                              \
    [[maybe_unused]] const bool HM_REGISTRY_CONCAT(kRegistered_, __LINE__) =                 \
        ::hm::TypeRegistry::RegisterComponent(Type::kTypeName, [] { return std::make_unique<Type>(); }); \
    }

// The line number is the only thing that varies in the constant's name, so put each registration
// on its own line.
#define HM_REGISTER_ASSET(Type)                                                              \
    namespace {                                                                              \
    [[maybe_unused]] const bool HM_REGISTRY_CONCAT(kRegistered_, __LINE__) =                 \
        ::hm::TypeRegistry::RegisterAsset(Type::kTypeName, [] { return std::make_unique<Type>(); }); \
    }
