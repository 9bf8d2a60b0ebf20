/*
 * Keeps the layer names in one shared table that is filled on the first lookup and refilled after
 * the source changes. Lookups, masks and renames all go through EnsureLoaded first.
 */
#include "platform/core/layers.hpp"


namespace hm {
namespace {

struct Table {
    LayerNames names;
    bool loaded = false;
    LayerNameSource source = nullptr;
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
    // Set before the source runs, so a failed read is not repeated on every lookup.
    table.loaded = true;
    table.names = {};
    table.names[0] = "Default";
    if (!table.source) return false;
    // The source fills a copy, so names from a failed read never reach the table.
    LayerNames read = table.names;
    if (!table.source(read)) return false;
    table.names = std::move(read);
    return true;
}

void Layers::SetNameSource(LayerNameSource source) {
    T().source = source;
    // The next load also discards names given through SetName.
    T().loaded = false;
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
    // An unknown name gives -1, which Bit turns into 0, so it adds nothing to the mask.
    for (auto n : names) mask |= Bit(NameToLayer(n));
    return mask;
}

void Layers::SetName(int layer, std::string name) {
    EnsureLoaded();
    if (layer >= 0 && layer < 32) T().names[static_cast<std::size_t>(layer)] = std::move(name);
}

}  // namespace hm
