/*
 * Saves typed preferences with a digest beside each and checks that digest on reading. A setter
 * turns its value into text for SaveEncryption, and a getter turns the stored value into the same
 * text for CheckEncryption. Both build the digest input with CheckText, so changing a type name,
 * the separator or the number format makes entries already saved read as defaults. The installed
 * store and the keys are statics shared by all callers.
 */
#include "profile/zorvik_player_prefs.hpp"

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include "platform/core/random.hpp"
#include "platform/store/md5.hpp"
#include "platform/store/preference_store.hpp"

namespace hm {
namespace {

// The type name keeps equal texts apart: the int 500 and the float 0.5 both become "500", but a
// digest saved for one does not match the other.
constexpr std::string_view kIntType = "int";
constexpr std::string_view kFloatType = "float";
constexpr std::string_view kStringType = "string";

// Not owned: whoever installs a store must keep it alive until another pointer, or null, replaces
// it.
PreferenceStore*& InstalledStore() {
    static PreferenceStore* store = nullptr;
    return store;
}

// Created on first use and kept until the program ends. Values written here before a store is
// installed are not carried over to it.
PreferenceStore& FallbackStore() {
    static const std::unique_ptr<PreferenceStore> store = PreferenceStore::InMemory();
    return *store;
}

std::optional<ProfileKeys>& InstalledKeys() {
    static std::optional<ProfileKeys> keys;
    return keys;
}

const ProfileKeys& Keys() {
    std::optional<ProfileKeys>& keys = InstalledKeys();
    if (!keys) keys = LoadProfileKeys(DefaultProfileKeysPath());
    return *keys;
}

std::string Companion(std::string_view key, std::string_view suffix) {
    std::string name;
    name.reserve(key.size() + suffix.size());
    name.append(key).append(suffix);
    return name;
}

}  // namespace

void ZorvikPlayerPrefs::SetStore(PreferenceStore* store) { InstalledStore() = store; }

PreferenceStore& ZorvikPlayerPrefs::Store() {
    PreferenceStore* store = InstalledStore();
    return store ? *store : FallbackStore();
}

void ZorvikPlayerPrefs::SetKeys(const ProfileKeys& keys) { InstalledKeys() = keys; }

void ZorvikPlayerPrefs::SetInt(std::string_view key, int value) {
    // Spans both the value and the transaction SaveEncryption opens inside it, so PreferenceStore
    // has to accept nested transactions.
    PreferenceStore::Transaction transaction(Store());
    Store().SetInt(key, value);
    SaveEncryption(key, kIntType, std::to_string(value));
}

void ZorvikPlayerPrefs::SetFloat(std::string_view key, float value) {
    PreferenceStore::Transaction transaction(Store());
    Store().SetFloat(key, value);
    SaveEncryption(key, kFloatType, FloatValueText(value));
}

void ZorvikPlayerPrefs::SetString(std::string_view key, std::string_view value) {
    PreferenceStore::Transaction transaction(Store());
    Store().SetString(key, value);
    SaveEncryption(key, kStringType, value);
}

int ZorvikPlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    // A key that was never saved needs no case of its own: it has no digest either, so the check
    // fails and the default is returned.
    const int stored = Store().GetInt(key);
    return CheckEncryption(key, kIntType, std::to_string(stored)) ? stored : defaultValue;
}

float ZorvikPlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    const float stored = Store().GetFloat(key);
    return CheckEncryption(key, kFloatType, FloatValueText(stored)) ? stored : defaultValue;
}

std::string ZorvikPlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    std::string stored = Store().GetString(key);
    return CheckEncryption(key, kStringType, stored) ? stored : std::string(defaultValue);
}

bool ZorvikPlayerPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }

void ZorvikPlayerPrefs::DeleteKey(std::string_view key) {
    PreferenceStore::Transaction transaction(Store());
    Store().DeleteKey(key);
    Store().DeleteKey(Companion(key, kCheckSuffix));
    Store().DeleteKey(Companion(key, kSaltIndexSuffix));
}

void ZorvikPlayerPrefs::SaveEncryption(std::string_view key, std::string_view typeName, std::string_view valueText) {
    // The index is saved with the digest because a later read must rebuild the text with the same
    // salt. Saving an unchanged value again can therefore store a different digest.
    const int saltIndex = Random::Range(0, ProfileKeys::kSaltCount);
    PreferenceStore::Transaction transaction(Store());
    Store().SetString(Companion(key, kCheckSuffix), Md5(CheckText(typeName, saltIndex, valueText)));
    Store().SetInt(Companion(key, kSaltIndexSuffix), saltIndex);
}

bool ZorvikPlayerPrefs::CheckEncryption(std::string_view key, std::string_view typeName, std::string_view valueText) {
    const std::string checkKey = Companion(key, kCheckSuffix);
    if (!Store().HasKey(checkKey)) return false;
    const int saltIndex = Store().GetInt(Companion(key, kSaltIndexSuffix));
    // A hand-edited index must not reach the salt table; it reads as a failed check.
    if (saltIndex < 0 || saltIndex >= ProfileKeys::kSaltCount) return false;
    const std::string expected = Md5(CheckText(typeName, saltIndex, valueText));
    // An empty digest never counts as a match, even when the stored check is empty too.
    return !expected.empty() && Store().GetString(checkKey) == expected;
}

std::string ZorvikPlayerPrefs::Md5(std::string_view text) { return Md5Hex(text); }

std::string ZorvikPlayerPrefs::CheckText(std::string_view typeName, int saltIndex, std::string_view valueText) {
    // Keeps a direct caller from indexing past the salts; CheckEncryption has already refused such
    // an index.
    if (saltIndex < 0 || saltIndex >= ProfileKeys::kSaltCount) return {};
    const ProfileKeys& keys = Keys();
    std::string text;
    // The 3 counts the underscores. The int 42 with salt index 2 gives "int_", the private key,
    // "_", keys[2] and "_42".
    text.reserve(typeName.size() + keys.privateKey.size() + keys.keys[saltIndex].size() + valueText.size() + 3);
    text.append(typeName).append("_").append(keys.privateKey).append("_");
    text.append(keys.keys[saltIndex]).append("_").append(valueText);
    return text;
}

// Floor rounds towards minus infinity: 0.5004 gives "500", the same as 0.5, while -0.0005 gives
// "-1".
std::string ZorvikPlayerPrefs::FloatValueText(float value) {
    // Multiplied in single precision, as a float slider value is: 0.29f gives 290, where the
    // exact product (289.99999...) would floor to 289. Adding 0 turns -0 into 0.
    const float scaled = std::floor(value * 1000.0f) + 0.0f;
    // The largest finite float has 39 digits, so sign and terminator still fit. A product that
    // overflows prints as a short "inf".
    char text[64] = {};
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(scaled));
    return text;
}

}  // namespace hm
