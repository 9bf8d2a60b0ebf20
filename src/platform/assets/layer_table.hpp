// The layer names of the asset folder's layers.json ({"Obstacle": 10, ...}), handed to core
// at start-up (Layers::SetNameSource), which reads no files itself.
#pragma once

#include "platform/core/layers.hpp"

namespace hm {

// Fills the names from layers.json; false, after one log line, when the file is missing or
// is not an object of names to numbers 0 to 31.
bool ReadLayerTable(LayerNames& names);

}  // namespace hm
