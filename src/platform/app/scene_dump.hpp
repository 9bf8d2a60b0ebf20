// The JSON dump of a scene: every node with its path, active flag, layer, tag, world pose
// and every component's fields. Two identical runs give identical dumps.
#pragma once

#include <functional>

#include "platform/assets/json_fields.hpp"

namespace hm {

class Scene;
class Node;

Json DumpScene(const Scene& scene);
// Game systems add their own view of a scene to its dump (the menu's level buttons).
using DumpContributor = std::function<void(const Scene& scene, Json& dump)>;
bool AddDumpContributor(DumpContributor contributor);
Json DumpNode(const Node& node);
// The JSON form of a reference: a node path, "@asset/path", or null.
Json EncodeReference(const Object* object);

}  // namespace hm
