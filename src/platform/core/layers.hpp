// The 32 physics layers, named in one table (assets/layers.json), and 32-bit layer masks.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace hm {

using LayerMask = std::uint32_t;

class Layers {
public:
    // The layer's number, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // The layer's name, or empty.
    static const std::string& LayerToName(int layer);
    static LayerMask Mask(std::initializer_list<std::string_view> names);
    static constexpr LayerMask kAll = 0xFFFFFFFFu;
    static constexpr LayerMask Bit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }

    // Loads the table from the asset folder's layers.json (done on first use).
    static bool Load();
    static void SetName(int layer, std::string name);
};

}  // namespace hm
