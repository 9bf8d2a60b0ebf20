// The secret texts a tamper check mixes into its digests, read from a JSON settings file:
//
//   { "privateKey": "<letters and digits>", "keys": ["<salt>", "<salt>", ...] }
//
// Errors name the file and the field, never a value: the texts must not reach a log.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace hm {

struct KeyMaterial {
    std::string privateKey;
    std::vector<std::string> salts;
};

// The form every text must have; a file that strays from it is refused whole.
struct KeyMaterialShape {
    std::size_t privateKeyLength = 0;
    std::size_t saltCount = 0;
    std::size_t saltLength = 0;
};

struct KeyMaterialLoad {
    std::optional<KeyMaterial> material;
    std::string error;  // "<file>: <what is wrong with which field>" when material is absent
};

KeyMaterialLoad LoadKeyMaterial(const std::string& path, const KeyMaterialShape& shape);

}  // namespace hm
