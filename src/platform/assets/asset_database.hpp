// AssetDatabase: loads settings assets and prefabs from the asset folder once and shares
// them for the whole run. Prefab templates are detached node trees: they never update;
// game code clones them with Instantiate.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/assets/asset.hpp"
#include "platform/assets/json_fields.hpp"

namespace hm {

class Node;

class AssetDatabase {
public:
    // The folder that asset paths are relative to.
    static void SetRoot(std::string directory);
    static const std::string& Root();
    static std::string FullPath(std::string_view relativePath);
    // The file a path names inside the asset folder, or none with `error` saying why: an empty
    // or absolute path, one with "..", or one that a link leads out of the folder is refused.
    static std::optional<std::string> Locate(std::string_view relativePath, std::string& error);

    // A shared settings asset, or null (the error is logged once). Paths like "settings/x.json".
    static Asset* LoadAsset(std::string_view path);
    template <class T>
    static T* Load(std::string_view path) {
        return dynamic_cast<T*>(LoadAsset(path));
    }
    // A prefab template's root node, or null.
    static Node* LoadPrefab(std::string_view path);
    // The file a loaded prefab template's root came from, or empty for any other node.
    static std::string PrefabPath(const Node& root);
    // Resolves an "@path" reference: an asset, or a prefab root when the file holds a prefab.
    static Object* Resolve(std::string_view path);

    // Reads and parses a JSON file of the asset folder (at most kMaxFileBytes); on failure
    // records the error in ctx and returns nothing.
    static std::optional<Json> ReadJsonFile(const std::string& relativePath, ReadContext& ctx);
    // The same for a file named by the command line or by code rather than by another file's
    // content: an absolute path is read as it is (still a regular file within the size limit).
    static std::optional<Json> ReadTrustedJsonFile(const std::string& path, ReadContext& ctx);
    // Why the last load of a path failed, at its root: the innermost file and field that
    // refused (a prefab that fails for a prefab it instances names the inner one's fault).
    static const std::string& LastFailure();
    // Forgets everything loaded (tests; the shell at exit).
    static void Clear();
    // Registers an asset made in code (tests, generated content) under a path.
    static Asset* Add(std::string path, std::unique_ptr<Asset> asset);
    static Node* AddPrefab(std::string path, std::unique_ptr<Node> root);
};

// Builds an asset of the type the object's "asset" key names and reads its fields.
std::unique_ptr<Asset> ReadAssetJson(const Json& object, ReadContext& ctx);

}  // namespace hm
