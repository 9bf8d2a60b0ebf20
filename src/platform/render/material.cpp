/*
 * Registers the material asset and maps the game's resource paths to asset file names before
 * asking the asset database for them.
 */
#include "platform/render/material.hpp"

#include <cctype>

#include "platform/assets/asset_database.hpp"
#include "platform/assets/type_registry.hpp"

namespace hm {

HM_REGISTER_ASSET(Material)

std::string Material::ResourceFile(std::string_view resourcePath) {
    std::string file(resourcePath);
    std::size_t slash = file.find('/');
    // A path without a folder keeps its case: "Common" becomes "Common.json".
    std::size_t folderEnd = slash == std::string::npos ? 0 : slash;
    for (std::size_t i = 0; i < folderEnd; ++i)
        file[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(file[i])));
    if (!file.ends_with(".json")) file += ".json";
    return file;
}

Material* Material::Load(std::string_view resourcePath) {
    return AssetDatabase::Load<Material>(ResourceFile(resourcePath));
}

}  // namespace hm
