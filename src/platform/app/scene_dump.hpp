// The JSON dump of a scene: a scene file of its nodes as they are now (each node's field list
// and every component's fields), with each node's run-time state beside them: "path",
// "activeInHierarchy", "worldPosition", "worldEulerAngles", "worldScale". The scene loader
// reads a dump back as the scene it shows. Two identical runs give identical dumps.
#pragma once

#include <functional>

#include "platform/assets/json_fields.hpp"

namespace hm {

class Scene;
class Node;

// {"name": ..., "buildIndex": ..., "nodes": [node trees], "runTimeKeys": [...]}.
Json DumpScene(const Scene& scene);
// Game systems add their own view of a scene to its dump (the menu's level buttons); their keys
// are run-time state, listed in the dump's "runTimeKeys".
using DumpContributor = std::function<void(const Scene& scene, Json& dump)>;
bool AddDumpContributor(DumpContributor contributor);
// One node tree.
Json DumpNode(const Node& node);
// The JSON form of a reference: a node path (with "#Component" for a component), the
// "@path" of an asset or a prefab, or null for what has no name a file could use.
Json EncodeReference(const Object* object);

}  // namespace hm
