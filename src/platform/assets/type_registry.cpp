/*
 * Keeps two tables of factories by type name, one for components and one for assets, and builds
 * objects from them. The header's macros register during static initialisation, so the tables sit
 * in a function-local static that is built at the first call, whatever order the source files
 * initialise in.
 */
#include "platform/assets/type_registry.hpp"

#include "platform/assets/asset.hpp"
#include "platform/core/component.hpp"
#include "platform/core/log.hpp"

namespace hm {
namespace {

// std::less<> allows lookup by string_view without building a std::string.
struct Registry {
    std::map<std::string, TypeRegistry::ComponentFactory, std::less<>> components;
    std::map<std::string, TypeRegistry::AssetFactory, std::less<>> assets;
};

Registry& Instance() {
    static Registry registry;
    return registry;
}

}  // namespace

// The first registration of a name wins; a duplicate changes nothing and returns false.
bool TypeRegistry::RegisterComponent(std::string name, ComponentFactory factory) {
    return Instance().components.emplace(std::move(name), std::move(factory)).second;
}

bool TypeRegistry::RegisterAsset(std::string name, AssetFactory factory) {
    return Instance().assets.emplace(std::move(name), std::move(factory)).second;
}

std::unique_ptr<Component> TypeRegistry::CreateComponent(std::string_view name) {
    auto& map = Instance().components;
    auto it = map.find(name);
    return it == map.end() ? nullptr : it->second();
}

std::unique_ptr<Asset> TypeRegistry::CreateAsset(std::string_view name) {
    auto& map = Instance().assets;
    auto it = map.find(name);
    return it == map.end() ? nullptr : it->second();
}

bool TypeRegistry::HasComponent(std::string_view name) { return Instance().components.count(name) > 0; }
bool TypeRegistry::HasAsset(std::string_view name) { return Instance().assets.count(name) > 0; }

// Builds a blank object through the registry, then copies the fields over, so TypeName() must
// match the registered name.
std::unique_ptr<Asset> Asset::Clone() const {
    std::unique_ptr<Asset> copy = TypeRegistry::CreateAsset(TypeName());
    if (!copy) {
        Log::Error(std::string("cannot copy asset of unregistered type ") + TypeName());
        return nullptr;
    }
    CopyFields(const_cast<Asset&>(*this), *copy);
    copy->SetAssetPath(assetPath_);
    return copy;
}

}  // namespace hm
