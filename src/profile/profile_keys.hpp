// The secret texts of the profile's tamper check: a private key mixed into every digest and
// five salts, one picked at random for each write. They come from the settings file
// assets/settings/profile_keys.json; the built-in copy holds the same values, so a build that
// cannot read the file still reads every existing profile.
#pragma once

#include <array>
#include <string>

namespace hm {

struct ProfileKeys {
    static constexpr int kSaltCount = 5;
    std::string privateKey;                    // 12 letters or digits
    std::array<std::string, kSaltCount> keys;  // 8 letters or digits each
};

ProfileKeys BuiltInProfileKeys();

// The keys in the settings file at path; a missing or bad file logs one line naming the file
// and the field, and gives the built-in keys. The keys themselves are never logged.
ProfileKeys LoadProfileKeys(const std::string& path);

// assets/settings/profile_keys.json of this build.
std::string DefaultProfileKeysPath();

}  // namespace hm
