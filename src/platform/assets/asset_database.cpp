#include "platform/assets/asset_database.hpp"

#include <fstream>
#include <map>
#include <sstream>

#include "platform/assets/scene_loader.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/core/log.hpp"
#include "platform/core/node.hpp"

namespace hm {
namespace {

struct Database {
    std::string root = HARROWMARK_ASSET_DIR;
    std::map<std::string, std::unique_ptr<Asset>, std::less<>> assets;
    std::map<std::string, std::unique_ptr<Node>, std::less<>> prefabs;
    std::map<std::string, std::string, std::less<>> failures;  // path -> error, logged once
};

Database& Db() {
    static Database db;
    return db;
}

bool Failed(std::string_view path) { return Db().failures.count(path) > 0; }

void RecordFailure(const std::string& path, const std::string& error) {
    Db().failures[path] = error;
    Log::Error(error);
}

// Resolves the "@asset" references of an asset file; node paths mean nothing there.
bool ResolveAssetRefs(ReadContext& ctx) {
    for (const PendingRef& p : ctx.refs) {
        if (p.path.empty() || p.path[0] != '@') {
            ctx.Fail(p.where, "\"" + p.path + "\" is not an \"@asset\" reference");
            return false;
        }
        Object* target = AssetDatabase::Resolve(std::string_view(p.path).substr(1));
        Object* accepted = target ? p.ops->acceptRef(target) : nullptr;
        if (!accepted) {
            ctx.Fail(p.where, "\"" + p.path + "\" names no asset of the field's type");
            return false;
        }
        p.ref->SetObject(accepted);
    }
    return true;
}

// The asset's own consistency check, reported like a field error.
bool ValidateAsset(Asset& asset, ReadContext& ctx) {
    std::optional<AssetProblem> problem = asset.Validate();
    if (!problem) return true;
    ctx.Fail(std::string("asset \"") + asset.TypeName() + "\" field \"" + problem->field + "\"", problem->message);
    return false;
}

}  // namespace

void AssetDatabase::SetRoot(std::string directory) { Db().root = std::move(directory); }
const std::string& AssetDatabase::Root() { return Db().root; }

std::string AssetDatabase::FullPath(std::string_view relativePath) {
    if (!relativePath.empty() && relativePath.front() == '/') return std::string(relativePath);
    return Db().root + "/" + std::string(relativePath);
}

std::optional<Json> AssetDatabase::ReadJsonFile(const std::string& relativePath, ReadContext& ctx) {
    ctx.file = relativePath;
    std::ifstream in(FullPath(relativePath), std::ios::binary);
    if (!in) {
        ctx.Fail("", "cannot read the file");
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    std::optional<Json> doc = ParseJson(text.str(), error);
    if (!doc) ctx.Fail("", error);
    return doc;
}

std::unique_ptr<Asset> ReadAssetJson(const Json& object, ReadContext& ctx) {
    if (!object.is_object()) {
        ctx.Fail("", "expected an object, got " + DescribeJson(object));
        return nullptr;
    }
    auto type = object.find("asset");
    if (type == object.end() || !type->is_string()) {
        ctx.Fail("field \"asset\"", "missing the asset type name");
        return nullptr;
    }
    std::unique_ptr<Asset> asset = TypeRegistry::CreateAsset(type->get<std::string>());
    if (!asset) {
        ctx.Fail("field \"asset\"", "unknown asset type \"" + type->get<std::string>() + "\"");
        return nullptr;
    }
    ReadFields(object, MakeValueRef(*asset), ctx, std::string("asset \"") + asset->TypeName() + "\"", {"asset"});
    return ctx.ok() ? std::move(asset) : nullptr;
}

Asset* AssetDatabase::LoadAsset(std::string_view path) {
    if (auto it = Db().assets.find(path); it != Db().assets.end()) return it->second.get();
    if (Failed(path)) return nullptr;
    ReadContext ctx;
    std::optional<Json> doc = ReadJsonFile(std::string(path), ctx);
    std::unique_ptr<Asset> asset = doc ? ReadAssetJson(*doc, ctx) : nullptr;
    if (asset && (!ResolveAssetRefs(ctx) || !ValidateAsset(*asset, ctx))) asset.reset();
    if (!asset) {
        RecordFailure(std::string(path), ctx.error);
        return nullptr;
    }
    asset->SetAssetPath(std::string(path));
    return Add(std::string(path), std::move(asset));
}

Node* AssetDatabase::LoadPrefab(std::string_view path) {
    if (auto it = Db().prefabs.find(path); it != Db().prefabs.end()) return it->second.get();
    if (Failed(path)) return nullptr;
    ReadContext ctx;
    std::optional<Json> doc = ReadJsonFile(std::string(path), ctx);
    std::unique_ptr<Node> root = doc ? BuildPrefab(*doc, ctx) : nullptr;
    if (!root) {
        RecordFailure(std::string(path), ctx.error);
        return nullptr;
    }
    return AddPrefab(std::string(path), std::move(root));
}

Object* AssetDatabase::Resolve(std::string_view path) {
    if (auto it = Db().assets.find(path); it != Db().assets.end()) return it->second.get();
    if (auto it = Db().prefabs.find(path); it != Db().prefabs.end()) return it->second.get();
    if (Failed(path)) return nullptr;
    // Peek at the file to learn whether it is a prefab or a settings asset.
    ReadContext ctx;
    std::optional<Json> doc = ReadJsonFile(std::string(path), ctx);
    if (!doc) {
        RecordFailure(std::string(path), ctx.error);
        return nullptr;
    }
    if (doc->is_object() && doc->contains("root")) return LoadPrefab(path);
    return LoadAsset(path);
}

void AssetDatabase::Clear() {
    Db().assets.clear();
    Db().prefabs.clear();
    Db().failures.clear();
}

Asset* AssetDatabase::Add(std::string path, std::unique_ptr<Asset> asset) {
    Asset* raw = asset.get();
    Db().failures.erase(path);
    Db().assets[std::move(path)] = std::move(asset);
    return raw;
}

Node* AssetDatabase::AddPrefab(std::string path, std::unique_ptr<Node> root) {
    Node* raw = root.get();
    Db().failures.erase(path);
    Db().prefabs[std::move(path)] = std::move(root);
    return raw;
}

}  // namespace hm
