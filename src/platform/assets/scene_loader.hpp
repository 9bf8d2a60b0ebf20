// Builds scenes and prefab trees from their JSON files. A file with any fault is refused
// as a whole with one line naming the file, the node, the component and the field.
#pragma once

#include <memory>
#include <string>

#include "platform/assets/json_fields.hpp"
#include "platform/core/scene.hpp"

namespace hm {

// The key of a scene file (a dump) that lists its other keys holding run-time state; the
// loader accepts and ignores them.
inline constexpr const char* kRunTimeKeysKey = "runTimeKeys";

struct SceneLoadResult {
    std::unique_ptr<Scene> scene;  // null when refused
    std::string error;
};

// A scene from a file in the asset folder ("scenes/sandbox.json"), or at an absolute path the
// caller chose; whatever the scene names stays inside the asset folder. The scene is built but
// not yet awake; the scene manager wakes it.
SceneLoadResult LoadSceneFile(const std::string& relativePath, int buildIndex = -1);
// A scene from JSON text (tests); `sourceName` stands for the file in messages.
SceneLoadResult LoadSceneText(const std::string& text, const std::string& sourceName = "<scene>", int buildIndex = -1);
SceneLoadResult LoadSceneJson(const Json& document, const std::string& sourceName, int buildIndex = -1);

// A detached prefab tree from a prefab document ({"root": {...}}), or null with ctx.error set.
std::unique_ptr<Node> BuildPrefab(const Json& document, ReadContext& ctx);

}  // namespace hm
