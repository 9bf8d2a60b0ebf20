// One entry of the preference store: an int, a float or a string, kept by key.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace hm {

using PreferenceValue = std::variant<int, float, std::string>;

// Lets the store look keys up by string_view without building a std::string per read.
struct PreferenceKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

using PreferenceMap = std::unordered_map<std::string, PreferenceValue, PreferenceKeyHash, std::equal_to<>>;

// One pending write for the database: the new value, or a deletion when value is null.
struct PreferenceChange {
    std::string_view key;
    const PreferenceValue* value = nullptr;
};

}  // namespace hm
