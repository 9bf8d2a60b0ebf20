/*
 * Loads a private key and a list of salts from a JSON file and accepts them only in the exact
 * shape the caller gives. LoadKeyMaterial reads and parses the text, ReadMaterial checks the
 * object, and ReadText checks each single value. The first failure stops the load, and its message
 * passes up through `error` to get the path in front. Messages name fields and expected sizes but
 * do not quote the values, which are secret.
 */
#include "platform/store/key_material.hpp"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "platform/core/json_depth.hpp"
#include "platform/core/read_file.hpp"

namespace hm {
namespace {

using nlohmann::json;

bool IsAlphanumeric(const std::string& text) {
    // The unsigned char matters: isalnum is undefined for negative values other than EOF. An empty
    // text passes here, so the length is checked separately.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

// Checks one text field; the message says what the field must be, not what it holds.
std::optional<std::string> ReadText(const json& value, std::size_t length, const std::string& field,
                                    std::string& error) {
    if (!value.is_string()) {
        error = "field '" + field + "' must be a text";
        return std::nullopt;
    }
    // A reference, so the secret is copied only once it has passed the checks.
    const std::string& text = value.get_ref<const std::string&>();
    if (text.size() != length || !IsAlphanumeric(text)) {
        error = "field '" + field + "' must be " + std::to_string(length) + " letters or digits";
        return std::nullopt;
    }
    return text;
}

std::optional<KeyMaterial> ReadMaterial(const json& document, const KeyMaterialShape& shape, std::string& error) {
    if (!document.is_object()) {
        error = "the file must hold an object with 'privateKey' and 'keys'";
        return std::nullopt;
    }
    // Must come before the lookup below: on a const document, operator[] with a missing key is
    // undefined behaviour.
    if (!document.contains("privateKey")) {
        error = "field 'privateKey' is missing";
        return std::nullopt;
    }
    KeyMaterial material;
    std::optional<std::string> privateKey = ReadText(document["privateKey"], shape.privateKeyLength, "privateKey", error);
    if (!privateKey) return std::nullopt;
    material.privateKey = std::move(*privateKey);

    const auto salts = document.find("keys");
    if (salts == document.end() || !salts->is_array() || salts->size() != shape.saltCount) {
        // The count must match exactly; a longer list is refused, not cut. The end() test comes
        // first because the others read through the iterator.
        error = "field 'keys' must be a list of " + std::to_string(shape.saltCount) + " texts";
        return std::nullopt;
    }
    for (std::size_t i = 0; i < salts->size(); ++i) {
        // The index goes into the field name, so a bad fourth entry is reported as 'keys[3]'.
        std::optional<std::string> salt = ReadText((*salts)[i], shape.saltLength, "keys[" + std::to_string(i) + "]", error);
        if (!salt) return std::nullopt;
        material.salts.push_back(std::move(*salt));
    }
    return material;
}

}  // namespace

// The result holds either the material or an error text that begins with the path.
KeyMaterialLoad LoadKeyMaterial(const std::string& path, const KeyMaterialShape& shape) {
    // A key table is a few hundred bytes; anything far larger is not one.
    constexpr std::size_t kMaxKeyFileBytes = 64 * 1024;
    FileRead read = ReadFileLimited(path, kMaxKeyFileBytes);
    if (!read.text) return {std::nullopt, path + ": cannot be read (" + read.error + ")"};
    // Nesting is checked on the raw text, before the parser builds anything from it. The message
    // is the same as for broken JSON.
    if (FindNestingBeyond(*read.text)) return {std::nullopt, path + ": not valid JSON"};
    // Parsed without exceptions: nlohmann's own messages quote the text around the error,
    // which here would be the secret.
    const json document = json::parse(*read.text, nullptr, false);
    if (document.is_discarded()) return {std::nullopt, path + ": not valid JSON"};
    std::string error;
    std::optional<KeyMaterial> material = ReadMaterial(document, shape, error);
    if (!material) return {std::nullopt, path + ": " + error};
    return {std::move(material), {}};
}

}  // namespace hm
