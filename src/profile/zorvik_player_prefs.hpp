// The only way into the player's profile. Every value is stored in the clear beside an MD5
// digest of the value mixed with secret key material; a value whose digest does not match
// (edited outside the game) reads as the caller's default until the game writes it again.
//
// For a key K the store holds K (the value), K + "_encryption_check" (the digest, 32 lowercase
// hex digits) and K + "_used_key" (which of the five salts the digest used). The three are
// written in one transaction, so a crash never leaves a value without its digest.
#pragma once

#include <string>
#include <string_view>

#include "profile/profile_keys.hpp"

namespace hm {

class PreferenceStore;

class ZorvikPlayerPrefs {
public:
    static constexpr std::string_view kCheckSuffix = "_encryption_check";
    static constexpr std::string_view kSaltIndexSuffix = "_used_key";

    // The store the profile lives in: the shell installs the opened profile at start-up, tests
    // a temporary one. Null (and the state before any call) is a private in-memory store.
    static void SetStore(PreferenceStore* store);
    static PreferenceStore& Store();
    // The key material; until set, it is read from the settings file on first use.
    static void SetKeys(const ProfileKeys& keys);

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    // The stored value when its digest matches, else the default.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});

    // Whether the value itself is stored; its digest is not consulted.
    static bool HasKey(std::string_view key);
    // Removes the value and both companions.
    static void DeleteKey(std::string_view key);

    // Writes the two companions of key for this value text, with a freshly drawn salt.
    static void SaveEncryption(std::string_view key, std::string_view typeName, std::string_view valueText);
    // Whether the stored digest of key matches this value text.
    static bool CheckEncryption(std::string_view key, std::string_view typeName, std::string_view valueText);
    static std::string Md5(std::string_view text);

    // "<type>_<private key>_<salt>_<value text>", the text a digest is taken of; empty for a
    // salt index outside the table.
    static std::string CheckText(std::string_view typeName, int saltIndex, std::string_view valueText);
    // A float is checked by floor(value x 1000) written as a whole number, so only its first
    // three decimals are covered: 0.5 gives "500".
    static std::string FloatValueText(float value);
};

}  // namespace hm
