/*
 * Supplies the key set for the profile's digests: LoadProfileKeys reads it from a settings file
 * and falls back to BuiltInProfileKeys when no material was loaded, so the caller gets a set
 * either way.
 */
#include "profile/profile_keys.hpp"

#include "platform/core/log.hpp"
#include "platform/store/key_material.hpp"

namespace hm {

ProfileKeys BuiltInProfileKeys() {
    // Must equal assets/settings/profile_keys.json: profiles written with one set of keys
    // read as defaults under any other.
    return {"Hw7kR2mQx9Ld", {"Tq4ZbN8s", "m3VxK7pR", "Yc9LwE2u", "j5HdF8tG", "Ra6NsQ1v"}};
}

ProfileKeys LoadProfileKeys(const std::string& path) {
    // These lengths must agree with the built-in texts and the sizes noted in ProfileKeys.
    constexpr KeyMaterialShape kShape{12, ProfileKeys::kSaltCount, 8};
    KeyMaterialLoad load = LoadKeyMaterial(path, kShape);
    if (!load.material) {
        Log::Warning("profile keys: " + load.error + "; using the built-in keys");
        return BuiltInProfileKeys();
    }
    ProfileKeys keys;
    keys.privateKey = std::move(load.material->privateKey);
    // The loaded material is not used again, so its texts are moved out.
    for (int i = 0; i < ProfileKeys::kSaltCount; ++i) keys.keys[i] = std::move(load.material->salts[i]);
    return keys;
}

std::string DefaultProfileKeysPath() { return std::string(HARROWMARK_ASSET_DIR) + "/settings/profile_keys.json"; }

}  // namespace hm
