// The 32 physics layers, named in one table (assets/layers.json), and 32-bit layer masks.
// Core reads no files: the asset layer hands it the names (SetNameSource), read on first use.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace hm {

using LayerMask = std::uint32_t;
using LayerNames = std::array<std::string, 32>;
// Fills the names of the layers it knows (layer 0 is "Default" unless it says otherwise);
// false, after logging why, when the table cannot be read.
using LayerNameSource = bool (*)(LayerNames& names);

class Layers {
public:
    // The layer's number, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // The layer's name, or empty.
    static const std::string& LayerToName(int layer);
    static LayerMask Mask(std::initializer_list<std::string_view> names);
    static constexpr LayerMask kAll = 0xFFFFFFFFu;
    static constexpr LayerMask Bit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }

    // Takes the table from the source (done on first use); false when it could not be read,
    // and then only "Default" is named.
    static bool Load();
    static void SetNameSource(LayerNameSource source);
    static void SetName(int layer, std::string name);
};

}  // namespace hm
