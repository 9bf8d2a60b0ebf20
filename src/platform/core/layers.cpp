#include "platform/core/layers.hpp"

#include <array>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/assets/asset_database.hpp"
#include "platform/core/log.hpp"

namespace hm {
namespace {

struct Table {
    std::array<std::string, 32> names;
    bool loaded = false;
};

Table& T() {
    static Table table;
    return table;
}

void EnsureLoaded() {
    if (!T().loaded) Layers::Load();
}

}  // namespace

bool Layers::Load() {
    Table& table = T();
    table.loaded = true;
    table.names = {};
    table.names[0] = "Default";
    ReadContext ctx;
    std::optional<Json> doc = AssetDatabase::ReadJsonFile("layers.json", ctx);
    if (!doc) {
        Log::Error(ctx.error);
        return false;
    }
    if (!doc->is_object()) {
        Log::Error("layers.json: expected an object of layer name to number");
        return false;
    }
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        // Read as 64 bits: 4294967296 must not wrap round to layer 0.
        if (!it->is_number_integer() || it->get<std::int64_t>() < 0 || it->get<std::int64_t>() > 31) {
            Log::Error("layers.json: field " + QuoteText(it.key()) + ": expected a layer number from 0 to 31");
            return false;
        }
        table.names[static_cast<std::size_t>(it->get<std::int64_t>())] = it.key();
    }
    return true;
}

int Layers::NameToLayer(std::string_view name) {
    EnsureLoaded();
    for (std::size_t i = 0; i < 32; ++i)
        if (!T().names[i].empty() && T().names[i] == name) return static_cast<int>(i);
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    EnsureLoaded();
    static const std::string none;
    return layer >= 0 && layer < 32 ? T().names[static_cast<std::size_t>(layer)] : none;
}

LayerMask Layers::Mask(std::initializer_list<std::string_view> names) {
    LayerMask mask = 0;
    for (auto n : names) mask |= Bit(NameToLayer(n));
    return mask;
}

void Layers::SetName(int layer, std::string name) {
    EnsureLoaded();
    if (layer >= 0 && layer < 32) T().names[static_cast<std::size_t>(layer)] = std::move(name);
}

}  // namespace hm
