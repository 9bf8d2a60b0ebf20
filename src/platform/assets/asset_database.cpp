/*
 * Turns paths into shared assets and prefab trees, held in one store that the functions here reach
 * through Db(). A load first looks for a stored object, then for a remembered failure, then for a
 * cycle or too deep a nesting; only then does it read the JSON, build the object and store it. An
 * asset's references are resolved by calling Resolve, so loads recurse, and the `loading` stack
 * records how deep they are. A failed load returns null and leaves its root cause in
 * `lastFailure`, which the referring file copies into its own error.
 */
#include "platform/assets/asset_database.hpp"

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include "platform/assets/load_limits.hpp"
#include "platform/assets/scene_loader.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/core/log.hpp"
#include "platform/core/node.hpp"
#include "platform/core/read_file.hpp"

namespace hm {
namespace {

struct Database {
    std::string root = HARROWMARK_ASSET_DIR;
    // The maps own their objects, and callers get raw pointers that last until Clear or until the
    // same path is stored again. std::less<> lets find take a string_view without building a
    // string.
    std::map<std::string, std::unique_ptr<Asset>, std::less<>> assets;
    std::map<std::string, std::unique_ptr<Node>, std::less<>> prefabs;
    std::map<std::string, std::string, std::less<>> failures;  // path -> root cause, logged once
    // The files being loaded now, outermost first: a prefab naming one of them is a cycle.
    std::vector<std::string> loading;
    // Kept apart from `failures` because a nesting refusal sets it too without being remembered.
    std::string lastFailure;
};

Database& Db() {
    static Database db;
    return db;
}

// A path as it may appear in a log line: as written when it is plain, else quoted and cut.
std::string ShownPath(std::string_view path) {
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would otherwise be negative
    // and count as a control character.
    const bool plain = path.size() <= 200 && std::all_of(path.begin(), path.end(), [](char c) {
                           return static_cast<unsigned char>(c) >= 0x20 && c != '"' && c != 0x7f;
                       });
    return plain ? std::string(path) : QuoteText(path, 200);
}

// A remembered failure is also put back into `lastFailure`, so a caller that asks for the reason
// gets this path's cause and not that of some load in between.
bool Failed(std::string_view path) {
    auto it = Db().failures.find(path);
    if (it == Db().failures.end()) return false;
    Db().lastFailure = it->second;
    return true;
}

// Logs the load's error once and remembers its root cause for the files that named this one.
void RecordFailure(const std::string& path, const ReadContext& ctx) {
    // `cause` is set when a referenced file failed. If a.json names b.json and b.json has a syntax
    // error, both paths remember b's message, while the log line for a.json also says which field
    // named b.
    const std::string& root = ctx.cause.empty() ? ctx.error : ctx.cause;
    Db().failures[path] = root;
    Db().lastFailure = root;
    Log::Error(ctx.error);
}

// Joins the range [from, to) and then `last`. With `loading` holding m, a, b and a new request for
// a, NestingProblem passes the range from a onwards, which gives "a -> b -> a" and leaves out m.
std::string Chain(std::vector<std::string>::const_iterator from, std::vector<std::string>::const_iterator to,
                  std::string_view last) {
    std::string chain;
    for (auto it = from; it != to; ++it) chain += ShownPath(*it) + " -> ";
    return chain + ShownPath(last);
}

// A load that would close a cycle (a -> b -> a) or nest too deeply, described; else empty.
std::string NestingProblem(std::string_view path) {
    const std::vector<std::string>& loading = Db().loading;
    auto again = std::find(loading.begin(), loading.end(), path);
    if (again != loading.end()) return "a cycle of references: " + Chain(again, loading.end(), path);
    // The new file is not on the stack yet, so a stack already at the limit means this file would
    // be one too many.
    if (loading.size() >= kMaxAssetNesting) {
        return "prefabs and assets nested more than " + std::to_string(kMaxAssetNesting) + " deep: " +
               ShownPath(loading.front()) + " -> ... -> " + ShownPath(loading.back()) + " -> " + ShownPath(path);
    }
    return {};
}

// Marks a file as being loaded for as long as it lives.
class LoadingMark {
public:
    // Created after RefuseNesting has passed, since a path already on the stack would be taken for
    // a cycle.
    explicit LoadingMark(std::string_view path) { Db().loading.emplace_back(path); }
    // Marks are locals of nested calls, so they end in reverse order and the last entry is this
    // mark's own, on early returns too. A copy would pop a second entry, hence the deleted copy
    // operations.
    ~LoadingMark() { Db().loading.pop_back(); }
    LoadingMark(const LoadingMark&) = delete;
    LoadingMark& operator=(const LoadingMark&) = delete;
};

// Refuses a load that closes a cycle or nests too deeply; such a refusal depends on who asked,
// so it is not remembered as the file's failure.
bool RefuseNesting(std::string_view path) {
    std::string problem = NestingProblem(path);
    if (problem.empty()) return false;
    // Set before returning because ResolveAssetRefs reads it as the cause once Resolve gives null.
    Db().lastFailure = ShownPath(path) + ": " + problem;
    Log::Error(Db().lastFailure);
    return true;
}

// Resolves the "@asset" references of an asset file; node paths mean nothing there.
bool ResolveAssetRefs(ReadContext& ctx) {
    for (const PendingRef& p : ctx.refs) {
        if (p.forgotten) continue;
        // The place is walked again from its owner, not kept as a pointer, because lists may have
        // been resized since the reference was read.
        RefBase* ref = LocateRef(p);
        if (!ref) continue;  // an override replaced the list that held it
        if (p.path.empty() || p.path[0] != '@') {
            ctx.Fail(p.where, QuoteText(p.path) + " is not an \"@asset\" reference");
            return false;
        }
        // May load another file, which resolves its own references before this call returns.
        Object* target = AssetDatabase::Resolve(std::string_view(p.path).substr(1));
        if (!target) {
            // Copied at once, since the next failing load overwrites LastFailure. RecordFailure
            // then prefers this cause to the longer message built below.
            ctx.cause = AssetDatabase::LastFailure();
            ctx.Fail(p.where, "cannot load " + QuoteText(p.path.substr(1)) + " (" + ctx.cause + ")");
            return false;
        }
        // The field's type decides whether it takes the object, and the pointer it returns is the
        // one stored. LocateRefOps repeats the walk LocateRef has just made, so it finds the same
        // reference.
        Object* accepted = LocateRefOps(p)->acceptRef(target);
        if (!accepted) {
            ctx.Fail(p.where, QuoteText(p.path) + " names no asset of the field's type");
            return false;
        }
        ref->SetObject(accepted);
    }
    return true;
}

// The caller sets ctx.file first, because errors here have no field and are reported as the file
// name and the message alone.
std::optional<Json> ReadJsonAt(const std::string& full, ReadContext& ctx) {
    FileRead read = ReadFileLimited(full, kMaxFileBytes);
    if (!read.text) {
        ctx.Fail("", read.error);
        return std::nullopt;
    }
    std::string error;
    std::optional<Json> doc = ParseJson(*read.text, error);
    if (!doc) ctx.Fail("", error);
    return doc;
}

// The asset's own consistency check, reported like a field error.
bool ValidateAsset(Asset& asset, ReadContext& ctx) {
    std::optional<AssetProblem> problem = asset.Validate();
    if (!problem) return true;
    ctx.Fail(std::string("asset \"") + asset.TypeName() + "\" field \"" + problem->field + "\"", problem->message);
    return false;
}

}  // namespace

// Objects already stored stay as they are under their relative paths. Clear does not reset the
// root.
void AssetDatabase::SetRoot(std::string directory) { Db().root = std::move(directory); }
const std::string& AssetDatabase::Root() { return Db().root; }
const std::string& AssetDatabase::LastFailure() { return Db().lastFailure; }

// Only joins text: unlike Locate, it does not check for ".." or links, and it returns an absolute
// path unchanged.
std::string AssetDatabase::FullPath(std::string_view relativePath) {
    if (!relativePath.empty() && relativePath.front() == '/') return std::string(relativePath);
    return Db().root + "/" + std::string(relativePath);
}

// Checks the text of the path first and asks the file system about links only when that passes.
// Each refusal assigns `error` and returns nullopt through the comma operator.
std::optional<std::string> AssetDatabase::Locate(std::string_view relativePath, std::string& error) {
    namespace fs = std::filesystem;
    if (relativePath.empty()) return error = "an empty path", std::nullopt;
    if (relativePath.size() > 1024) return error = "a path longer than 1024 bytes", std::nullopt;
    if (relativePath.front() == '/')
        return error = "an absolute path; files are named relative to the asset folder", std::nullopt;
    if (relativePath.find('\0') != std::string_view::npos || relativePath.find('\\') != std::string_view::npos)
        return error = "a path with a backslash or a zero byte", std::nullopt;
    // Compares whole segments, so "a/../b" is refused at its second piece while "a..b" passes.
    // When no slash is left, find gives npos, min turns it into the size, and the loop ends after
    // that last piece.
    for (std::size_t start = 0; start <= relativePath.size();) {
        std::size_t end = std::min(relativePath.find('/', start), relativePath.size());
        if (relativePath.substr(start, end - start) == "..") return error = "a path that leaves the asset folder", std::nullopt;
        start = end + 1;
    }
    std::string full = Db().root + "/" + std::string(relativePath);
    // A link inside the folder may not lead out of it.
    std::error_code rootError, fileError;
    // weakly_canonical resolves links in the part that exists and accepts a missing tail, so an
    // absent file is reported later by the read.
    const fs::path root = fs::weakly_canonical(fs::path(Db().root), rootError);
    const fs::path file = fs::weakly_canonical(fs::path(full), fileError);
    if (rootError || fileError) return error = "cannot read the file", std::nullopt;
    // Compares path components, not characters: with the root "/data/assets", the file
    // "/data/assets2/x" differs at the second name although its text starts the same.
    auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    if (rootEnd != root.end()) return error = "a path that a link leads out of the asset folder", std::nullopt;
    return full;
}


std::optional<Json> AssetDatabase::ReadJsonFile(const std::string& relativePath, ReadContext& ctx) {
    ctx.file = ShownPath(relativePath);
    std::string error;
    std::optional<std::string> full = Locate(relativePath, error);
    if (!full) {
        ctx.Fail("", error);
        return std::nullopt;
    }
    return ReadJsonAt(*full, ctx);
}

std::optional<Json> AssetDatabase::ReadTrustedJsonFile(const std::string& path, ReadContext& ctx) {
    if (path.empty() || path.front() != '/') return ReadJsonFile(path, ctx);
    ctx.file = ShownPath(path);
    return ReadJsonAt(path, ctx);
}

// Returns an asset whose references are still pending in ctx.refs. Those entries point into the
// asset, so it must stay alive until ResolveAssetRefs has run.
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
    const std::string& typeName = type->get_ref<const std::string&>();
    std::unique_ptr<Asset> asset = TypeRegistry::CreateAsset(typeName);
    if (!asset) {
        ctx.Fail("field \"asset\"", "unknown asset type " + QuoteText(typeName));
        return nullptr;
    }
    // "asset" is passed as a reserved key because it is no field of the type and would be refused
    // as unknown.
    ReadFields(object, MakeValueRef(*asset), ctx, std::string("asset \"") + asset->TypeName() + "\"", {"asset"});
    return ctx.ok() ? std::move(asset) : nullptr;
}

Asset* AssetDatabase::LoadAsset(std::string_view path) {
    if (auto it = Db().assets.find(path); it != Db().assets.end()) return it->second.get();
    if (Failed(path) || RefuseNesting(path)) return nullptr;
    LoadingMark mark(path);
    ReadContext ctx;
    std::optional<Json> doc = ReadJsonFile(std::string(path), ctx);
    std::unique_ptr<Asset> asset = doc ? ReadAssetJson(*doc, ctx) : nullptr;
    // References are resolved before validation, so the asset's own check sees them filled in. A
    // failure in either drops the asset before it can be stored.
    if (asset && (!ResolveAssetRefs(ctx) || !ValidateAsset(*asset, ctx))) asset.reset();
    if (!asset) {
        RecordFailure(std::string(path), ctx);
        return nullptr;
    }
    asset->SetAssetPath(std::string(path));
    return Add(std::string(path), std::move(asset));
}

Node* AssetDatabase::LoadPrefab(std::string_view path) {
    if (auto it = Db().prefabs.find(path); it != Db().prefabs.end()) return it->second.get();
    if (Failed(path) || RefuseNesting(path)) return nullptr;
    LoadingMark mark(path);
    ReadContext ctx;
    std::optional<Json> doc = ReadJsonFile(std::string(path), ctx);
    std::unique_ptr<Node> root = doc ? BuildPrefab(*doc, ctx) : nullptr;
    if (!root) {
        RecordFailure(std::string(path), ctx);
        return nullptr;
    }
    return AddPrefab(std::string(path), std::move(root));
}

// Searches by address, so a clone of a template gives an empty path.
std::string AssetDatabase::PrefabPath(const Node& root) {
    for (const auto& [path, prefab] : Db().prefabs)
        if (prefab.get() == &root) return path;
    return {};
}

Object* AssetDatabase::Resolve(std::string_view path) {
    if (auto it = Db().assets.find(path); it != Db().assets.end()) return it->second.get();
    if (auto it = Db().prefabs.find(path); it != Db().prefabs.end()) return it->second.get();
    if (Failed(path) || RefuseNesting(path)) return nullptr;
    // Peek at the file to learn whether it is a prefab or a settings asset.
    ReadContext ctx;
    // No LoadingMark is held during this peek: LoadPrefab or LoadAsset below checks the nesting
    // again and would take this path's own mark for a cycle. The chosen loader reads the file a
    // second time with its own context.
    std::optional<Json> doc = ReadJsonFile(std::string(path), ctx);
    if (!doc) {
        RecordFailure(std::string(path), ctx);
        return nullptr;
    }
    if (doc->is_object() && doc->contains("root")) return LoadPrefab(path);
    return LoadAsset(path);
}

// Destroys the stored objects, so pointers handed out earlier become invalid. `loading` is left
// alone because the live LoadingMarks pop their own entries.
void AssetDatabase::Clear() {
    Db().assets.clear();
    Db().prefabs.clear();
    Db().failures.clear();
    Db().lastFailure.clear();
}

// An asset already stored under this path is destroyed by the assignment, which ends the life of
// pointers to it.
Asset* AssetDatabase::Add(std::string path, std::unique_ptr<Asset> asset) {
    Asset* raw = asset.get();
    // Drops an earlier failure, so the path is not both stored and remembered as failed. It comes
    // before the move because it still reads `path`.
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
