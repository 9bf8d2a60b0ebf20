/*
 * Turns JSON scene and prefab documents into node trees in two passes. The first walks the
 * document recursively, creating nodes, components and prefab copies, while a shared ReadContext
 * gathers references, action lists, running totals and the first error. The second resolves the
 * gathered references and then validates the action lists, so an object may refer to one that
 * appears later in the file. Failure travels through the context, and a failed load drops the
 * partly built tree. Scene text and scene files end in the same JSON loader; prefabs have their
 * own entry point.
 */
#include "platform/assets/scene_loader.hpp"

#include "platform/assets/action_list.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/assets/instantiate.hpp"
#include "platform/assets/load_limits.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/core/layers.hpp"
#include "platform/physics/collider.hpp"

namespace hm {
namespace {

// Node keys read by the loader itself rather than by the node's field list.
const std::vector<std::string> kNodeReserved = {"components", "children", "prefab", "overrides"};
// ReadComponent handles both keys itself. Without this exemption ReadFields would refuse a
// component for its "component" key.
const std::vector<std::string> kComponentReserved = {"component", "enabled"};

// A node path for the error line, escaped; a very deep path keeps its end, the part that
// tells the nodes apart.
std::string NodeWhere(const std::string& path) {
    constexpr std::size_t kShown = 300;
    if (path.size() <= kShown) return "node " + QuoteText(path, kShown);
    // A path of 1000 bytes is shown from byte 700 on. The loop then steps over UTF-8 continuation
    // bytes, so the shown part does not begin in the middle of a character.
    std::size_t start = path.size() - kShown;
    while (start < path.size() && (static_cast<unsigned char>(path[start]) & 0xC0) == 0x80) ++start;
    // The limit makes room for the three dots put in front of a full 300-byte tail.
    return "node " + QuoteText("..." + path.substr(start), kShown + 3);
}

// Counts what a file creates; past the limit the file is refused (a prefab of a thousand
// nodes instanced a thousand times in a prefab instanced a thousand times...).
bool CountObjects(ReadContext& ctx, std::size_t count, const std::string& where) {
    // The total grows before the test: a file may reach exactly kMaxObjectsPerFile, and the next
    // object refuses it.
    ctx.objects += count;
    if (ctx.objects <= kMaxObjectsPerFile) return true;
    ctx.Fail(where, "more than " + std::to_string(kMaxObjectsPerFile) + " nodes and components in one file");
    return false;
}

// Works beside CountObjects rather than instead of it: a collider uses up one object and one
// collider.
bool CountColliders(ReadContext& ctx, std::size_t count, const std::string& where) {
    ctx.colliders += count;
    if (ctx.colliders <= kMaxCollidersPerFile) return true;
    ctx.Fail(where, "more than " + std::to_string(kMaxCollidersPerFile) + " colliders in one file");
    return false;
}

std::size_t ComponentsNamed(const Node& node, const std::string& typeName) {
    std::size_t count = 0;
    for (const auto& c : node.components()) count += typeName == c->TypeName() ? 1 : 0;
    return count;
}

// The node's own field list (name, tag, layer, active, pose); `reserved` are the keys the
// caller reads itself.
void ReadNodeHeader(const Json& j, Node& node, ReadContext& ctx, const std::string& where,
                    const std::vector<std::string>& reserved = {}) {
    if (!j.is_object()) return ctx.Fail(where, "expected an object of node fields, got " + DescribeJson(j));
    ReadFields(j, MakeValueRef(node), ctx, where, reserved);
    // Runs once the fields are in place, both for the first read of a node and again for an
    // override that names no component.
    node.FieldsWritten();
}

// Creates one component, checks it against the limits, fills its fields and only then hands it to
// the node. An early return destroys the component, and the error in ctx makes the caller stop.
void ReadComponent(const Json& j, Node& node, ReadContext& ctx, const std::string& nodePath) {
    std::string where = NodeWhere(nodePath);
    if (!j.is_object()) return ctx.Fail(where, "a component must be an object, got " + DescribeJson(j));
    auto type = j.find("component");
    if (type == j.end() || !type->is_string())
        return ctx.Fail(where, "a component needs its type name in \"component\"");
    const std::string& typeName = type->get_ref<const std::string&>();
    std::unique_ptr<Component> c = TypeRegistry::CreateComponent(typeName);
    // A name that matches no type is arbitrary file text, so it is escaped for the line. Past this
    // point the name is a known type's and is quoted as it stands.
    if (!c) return ctx.Fail(where + " component " + QuoteText(typeName), "unknown component type");
    if (!CountObjects(ctx, 1, where)) return;
    // The new component is not attached yet, so a node that already holds 16 of the type refuses
    // the 17th. On a prefab instance the copied components count too.
    if (ComponentsNamed(node, typeName) >= kMaxComponentsOfOneTypePerNode) {
        return ctx.Fail(where + " component " + QuoteText(typeName),
                        "more than " + std::to_string(kMaxComponentsOfOneTypePerNode) + " components of one type on one node");
    }
    // The cast matches every class derived from Collider, so a new collider type is counted
    // without a change here.
    if (dynamic_cast<const Collider*>(c.get()) && !CountColliders(ctx, 1, where)) return;
    where += " component \"" + typeName + "\"";
    if (auto it = j.find("enabled"); it != j.end()) {
        if (!it->is_boolean()) return ctx.Fail(where + " field \"enabled\"", "expected a boolean, got " + DescribeJson(*it));
        c->SetEnabled(it->get<bool>());
    }
    ReadFields(j, MakeValueRef(*c), ctx, where, kComponentReserved);
    // Moving the pointer leaves the component at the same address, so the places ReadFields
    // recorded for pending references still hold. This line also runs when ReadFields failed; the
    // caller sees the error and gives up the tree.
    node.AttachComponent(std::move(c));
}

std::unique_ptr<Node> BuildNode(const Json& j, const std::string& parentPath, std::size_t depth, ReadContext& ctx);

// Adds to whatever the node already has: a plain node starts empty, a prefab instance starts with
// its copied components and children. Either key may be absent, and reading stops at the first
// error.
void ReadChildrenAndComponents(const Json& j, Node& node, const std::string& path, std::size_t depth, ReadContext& ctx) {
    if (auto comps = j.find("components"); comps != j.end()) {
        if (!comps->is_array()) return ctx.Fail(NodeWhere(path) + " field \"components\"", "expected an array, got " + DescribeJson(*comps));
        for (const Json& cj : *comps) {
            ReadComponent(cj, node, ctx, path);
            if (!ctx.ok()) return;
        }
    }
    if (auto kids = j.find("children"); kids != j.end()) {
        if (!kids->is_array()) return ctx.Fail(NodeWhere(path) + " field \"children\"", "expected an array, got " + DescribeJson(*kids));
        for (const Json& kj : *kids) {
            std::unique_ptr<Node> child = BuildNode(kj, path, depth + 1, ctx);
            // Tested before AddChild because a failed BuildNode returns null.
            if (!ctx.ok()) return;
            node.AddChild(std::move(child));
        }
    }
}

// Returns the first match in the node's list, so with two components of one type an override
// reaches the first.
Component* FindComponentByType(Node& node, const std::string& type) {
    for (auto& c : node.components())
        if (type == c->TypeName()) return c.get();
    return nullptr;
}

// A string member of an override, or empty when absent; a wrong type refuses the file.
std::optional<std::string> OptionalString(const Json& o, const char* key, const std::string& at, ReadContext& ctx) {
    auto it = o.find(key);
    // The caller cannot tell an absent key from an empty string by this result; nullopt is kept
    // for a failure already recorded in ctx.
    if (it == o.end()) return std::string();
    if (!it->is_string()) {
        ctx.Fail(at + " field \"" + key + "\"", "expected a string, got " + DescribeJson(*it));
        return std::nullopt;
    }
    return it->get<std::string>();
}

// Overrides change fields of components inside a prefab instance.
void ApplyOverrides(const Json& list, Node& instance, const std::string& path, ReadContext& ctx) {
    std::string where = NodeWhere(path) + " field \"overrides\"";
    if (!list.is_array()) return ctx.Fail(where, "expected an array, got " + DescribeJson(list));
    // Clears the flag on every way out, including the early returns below. Left set, it would make
    // ordinary fields read later in the file count as overrides and replace pending references.
    struct Overriding {
        ReadContext& ctx;
        ~Overriding() { ctx.overriding = false; }
    } overriding{ctx};
    ctx.overriding = true;
    // ReadFields and ReadNodeHeader report errors only through ctx, so the loop condition is what
    // stops the list after a bad override.
    for (std::size_t i = 0; i < list.size() && ctx.ok(); ++i) {
        const Json& o = list[i];
        std::string at = where + "[" + std::to_string(i) + "]";
        if (!o.is_object()) return ctx.Fail(at, "expected an object, got " + DescribeJson(o));
        std::optional<std::string> sub = OptionalString(o, "node", at, ctx);
        std::optional<std::string> type = sub ? OptionalString(o, "component", at, ctx) : std::nullopt;
        if (!sub || !type) return;
        // "node" is relative to the instance, and empty or absent means the instance itself. For
        // an instance at "Level/Rio", the value "Bones/Hand" is looked up below it and shown in
        // errors as "Level/Rio/Bones/Hand".
        Node* target = sub->empty() ? &instance : instance.Find(*sub);
        std::string targetPath = sub->empty() ? path : path + "/" + *sub;
        if (!target) return ctx.Fail(NodeWhere(targetPath), "no such node in the prefab");
        // Stands in for absent "fields", so such an override changes no value but still has its
        // node and component checked. It is static so that the reference below can bind to it
        // without copying any JSON.
        static const Json kNoFields = Json::object();
        auto fields = o.find("fields");
        const Json& values = fields == o.end() ? kNoFields : *fields;
        // Asks for the key itself, since OptionalString gives an empty string for an absent one.
        // An explicit empty "component" therefore fails as an unknown component instead of
        // changing the node.
        if (o.contains("component")) {
            Component* c = FindComponentByType(*target, *type);
            if (!c) return ctx.Fail(NodeWhere(targetPath) + " component " + QuoteText(*type), "no such component in the prefab");
            // No reserved keys are passed, so "enabled" inside "fields" is an error unless the
            // component's own field list names it.
            ReadFields(values, MakeValueRef(*c), ctx, NodeWhere(targetPath) + " component \"" + *type + "\"");
        } else {
            ReadNodeHeader(values, *target, ctx, NodeWhere(targetPath));
        }
    }
}

// The node count and the height of a tree, without recursion.
struct TreeSize {
    // Nodes and components together, the same unit as ReadContext::objects.
    std::size_t objects = 0;
    // Levels in the tree, with the root alone counting as 1.
    std::size_t height = 0;
    std::size_t colliders = 0;
};

// Walks the tree with its own stack of nodes and levels. A root with two plain components and one
// child holding a collider gives 5 objects, height 2 and 1 collider.
TreeSize MeasureTree(const Node& root) {
    TreeSize size;
    std::vector<std::pair<const Node*, std::size_t>> open{{&root, 1}};
    while (!open.empty()) {
        auto [node, level] = open.back();
        open.pop_back();
        size.objects += 1 + node->components().size();
        for (const auto& c : node->components()) size.colliders += dynamic_cast<const Collider*>(c.get()) ? 1 : 0;
        size.height = std::max(size.height, level);
        for (const Node* child : node->children()) open.emplace_back(child, level + 1);
    }
    return size;
}

// Loads the prefab's template and returns a copy of it; the template itself is only measured and
// stays with the asset database. `depth` is the level at which the copy's root will lie. On
// failure ctx has the error and the result is null.
std::unique_ptr<Node> InstancePrefab(const std::string& prefabPath, const std::string& nodePath, std::size_t depth,
                                     ReadContext& ctx) {
    const std::string where = NodeWhere(nodePath) + " field \"prefab\"";
    Node* templ = AssetDatabase::LoadPrefab(prefabPath);
    if (!templ) {
        ctx.cause = AssetDatabase::LastFailure();
        ctx.Fail(where, "cannot load prefab " + QuoteText(prefabPath) + " (" + ctx.cause + ")");
        return nullptr;
    }
    const TreeSize size = MeasureTree(*templ);
    if (depth + size.height > kMaxNodeDepth) {
        ctx.Fail(where, "the prefab's nodes would lie more than " + std::to_string(kMaxNodeDepth) + " levels deep");
        return nullptr;
    }
    // Charged before cloning, so a copy that would pass a limit is never made. In a file with
    // nothing else, a prefab of 1000 objects fits 250 times, and the 251st instance is refused.
    if (!CountObjects(ctx, size.objects, where) || !CountColliders(ctx, size.colliders, where)) return nullptr;
    return CloneTree(*templ);
}

// Builds one node and, through ReadChildrenAndComponents, everything below it. `depth` is 1 for a
// root and grows by one for each level of children. The order matters: the node is created or
// cloned, its final name fixes its path, then come its own fields, its components and children,
// and last the overrides.
std::unique_ptr<Node> BuildNode(const Json& j, const std::string& parentPath, std::size_t depth, ReadContext& ctx) {
    // Problems met before the node has a name are reported against its parent; a root has none, so
    // the place stays empty.
    const std::string parentWhere = parentPath.empty() ? "" : NodeWhere(parentPath);
    if (!j.is_object()) {
        ctx.Fail(parentWhere, "a node must be an object, got " + DescribeJson(j));
        return nullptr;
    }
    // Bounds the recursion: level 256 is still built and level 257 is refused before anything is
    // created for it.
    if (depth > kMaxNodeDepth) {
        ctx.Fail(parentWhere, "nodes nested more than " + std::to_string(kMaxNodeDepth) + " levels deep");
        return nullptr;
    }
    std::unique_ptr<Node> node;
    std::string name;
    // Fetched ahead of the other fields, because creating the node needs the name and so does the
    // error line of a prefab that cannot be loaded.
    if (auto it = j.find("name"); it != j.end()) {
        if (!it->is_string()) {
            ctx.Fail(NodeWhere(parentPath) + " field \"name\"", "expected a string, got " + DescribeJson(*it));
            return nullptr;
        }
        // Measured through a reference, so an overlong name is refused without being copied.
        if (it->get_ref<const std::string&>().size() > kMaxNameBytes) {
            ctx.Fail(NodeWhere(parentPath) + " field \"name\"", "a name longer than " + std::to_string(kMaxNameBytes) + " bytes");
            return nullptr;
        }
        name = it->get<std::string>();
    }
    if (auto prefab = j.find("prefab"); prefab != j.end()) {
        if (!prefab->is_string()) {
            ctx.Fail(NodeWhere(parentPath) + " field \"prefab\"", "expected a prefab path, got " + DescribeJson(*prefab));
            return nullptr;
        }
        node = InstancePrefab(prefab->get<std::string>(), parentPath.empty() ? name : parentPath + "/" + name, depth, ctx);
        if (!node) return nullptr;
        // Without a name of its own the instance keeps the one copied from the prefab's root.
        if (!name.empty()) node->SetName(name);
    } else {
        if (!CountObjects(ctx, 1, parentWhere)) return nullptr;
        node = std::make_unique<Node>(name.empty() ? "Node" : name);
    }
    // Uses the node's actual name, not `name`, which may be empty: an unnamed instance of a prefab
    // whose root is "Rio" under "Level" gets the path "Level/Rio".
    std::string path = parentPath.empty() ? node->name() : parentPath + "/" + node->name();
    ReadNodeHeader(j, *node, ctx, NodeWhere(path), kNodeReserved);
    if (!ctx.ok()) return nullptr;
    ReadChildrenAndComponents(j, *node, path, depth, ctx);
    if (!ctx.ok()) return nullptr;
    // Comes last so that overrides can also reach components and children this entry has just
    // added, and so that their values win over those read earlier.
    if (auto overrides = j.find("overrides"); overrides != j.end()) ApplyOverrides(*overrides, *node, path, ctx);
    return ctx.ok() ? std::move(node) : nullptr;
}

// A reference may name one component of the node: "Player#PlayerController" (as dumps write
// them). The node alone when no "#" follows it.
Object* ComponentNamed(Object* target, std::string_view typeName) {
    // A target that is not a node gives null, which ResolveRefs reports as a missing component.
    auto* node = dynamic_cast<Node*>(target);
    if (!node) return nullptr;
    for (auto& c : node->components())
        if (!c->IsDestroyed() && typeName == c->TypeName()) return c.get();
    return nullptr;
}

// Resolves a reference against a file's nodes (`find`) or the asset folder ("@...").
template <class FindNode>
bool ResolveRefs(ReadContext& ctx, FindNode find) {
    // Stops at the first reference that fails, leaving earlier ones set; both callers then discard
    // the whole tree.
    for (const PendingRef& p : ctx.refs) {
        if (p.forgotten) continue;
        RefBase* ref = LocateRef(p);
        if (!ref) continue;  // an override replaced the list that held it
        std::string_view path = p.path;
        std::string_view component;
        // Splits at the last "#", before the "@" test, so the suffix works for nodes and assets
        // alike: "@fx/Spark#Light" becomes the path "@fx/Spark" and the component "Light".
        if (auto hash = path.rfind('#'); hash != std::string_view::npos) {
            component = path.substr(hash + 1);
            path = path.substr(0, hash);
        }
        Object* target = nullptr;
        if (!path.empty() && path[0] == '@') {
            target = AssetDatabase::Resolve(path.substr(1));
            if (!target) {
                ctx.cause = AssetDatabase::LastFailure();
                ctx.Fail(p.where, "cannot load " + QuoteText(path.substr(1)) + " (" + ctx.cause + ")");
                return false;
            }
        } else {
            target = find(std::string(path));
            if (!target) {
                ctx.Fail(p.where, "no node at path " + QuoteText(path));
                return false;
            }
        }
        // Replaces the node by its component, so the type check below sees the component.
        if (!component.empty() && !(target = ComponentNamed(target, component))) {
            ctx.Fail(p.where, QuoteText(p.path) + ": the node has no component " + QuoteText(component));
            return false;
        }
    // The field's own type decides what it can hold. The object it returns is what gets stored,
    // which need not be `target` itself; null means nothing suitable was found.
    Object* accepted = LocateRefOps(p)->acceptRef(target);
        if (!accepted) {
            ctx.Fail(p.where, QuoteText(p.path) + " has nothing of the field's type");
            return false;
        }
        ref->SetObject(accepted);
    }
    // Follows the loop above so that the references it resolves are already set when a list is
    // validated.
    for (const PendingActionList& pending : ctx.actionLists) {
        if (pending.forgotten) continue;
        ActionList* list = LocateActionList(pending);
        if (!list) continue;
        std::string problem = list->Validate();
        if (!problem.empty()) {
            ctx.Fail(pending.where, problem);
            return false;
        }
    }
    return true;
}

}  // namespace

// Builds the template tree of a prefab file. The caller owns ctx and finds the error there when
// the result is null.
std::unique_ptr<Node> BuildPrefab(const Json& document, ReadContext& ctx) {
    if (!document.is_object() || !document.contains("root")) {
        ctx.Fail("", "a prefab file needs a \"root\" node");
        return nullptr;
    }
    std::unique_ptr<Node> root = BuildNode(*document.find("root"), "", 1, ctx);
    if (!root) return nullptr;
    // Paths inside a prefab start at its root's name ("Rio/Bones/Hand").
    Node* r = root.get();
    bool ok = ResolveRefs(ctx, [r](const std::string& path) -> Object* {
        std::string_view p(path);
        if (p == r->name()) return r;
        // The character after the root's name must be a slash. With a root "Rio", "Rio/Bones/Hand"
        // searches the root for "Bones/Hand", while "Rione/Hand" shares the first letters but
        // finds nothing.
        if (p.size() > r->name().size() && p.substr(0, r->name().size()) == r->name() && p[r->name().size()] == '/')
            return r->Find(p.substr(r->name().size() + 1));
        return nullptr;
    });
    return ok ? std::move(root) : nullptr;
}

// Checks the top-level keys, builds and adopts each root, then resolves references over the whole
// scene. The result holds either a scene and an empty error, or no scene and the error line.
SceneLoadResult LoadSceneJson(const Json& document, const std::string& sourceName, int buildIndex) {
    ReadContext ctx;
    ctx.file = sourceName;
    SceneLoadResult result;
    if (!document.is_object()) {
        ctx.Fail("", "a scene file must be an object");
        return {nullptr, ctx.error};
    }
    // A dump read back carries the run's state beside the scene's own keys, and names those keys.
    std::vector<std::string> runTime = {std::string(kRunTimeKeysKey), "buildIndex", "persistent"};
    if (auto listed = document.find(kRunTimeKeysKey); listed != document.end()) {
        if (!listed->is_array()) {
            ctx.Fail("field " + QuoteText(kRunTimeKeysKey), "expected a list of key names, got " + DescribeJson(*listed));
            return {nullptr, ctx.error};
        }
        // Entries that are not strings are passed over without an error.
        for (const Json& key : *listed)
            if (key.is_string()) runTime.push_back(key.get<std::string>());
    }
    // Catches misspelled keys: "node" written for "nodes" would otherwise load as an empty scene
    // without a word.
    for (auto it = document.begin(); it != document.end(); ++it)
        if (it.key() != "name" && it.key() != "nodes" && std::find(runTime.begin(), runTime.end(), it.key()) == runTime.end()) {
            ctx.Fail("field " + QuoteText(it.key()), "unknown scene field");
            return {nullptr, ctx.error};
        }
    // The source name serves as the scene's name when the file gives none.
    std::string name = sourceName;
    if (auto it = document.find("name"); it != document.end()) {
        if (!it->is_string() || it->get_ref<const std::string&>().size() > kMaxNameBytes) {
            ctx.Fail("field \"name\"", "expected a scene name of at most " + std::to_string(kMaxNameBytes) + " bytes, got " + DescribeJson(*it));
            return {nullptr, ctx.error};
        }
        name = it->get<std::string>();
    }
    auto scene = std::make_unique<Scene>(name, buildIndex);
    scene->SetPath(sourceName);
    auto nodes = document.find("nodes");
    // A scene without "nodes" is valid and simply has no nodes from the file.
    if (nodes != document.end()) {
        if (!nodes->is_array()) {
            ctx.Fail("field \"nodes\"", "expected an array, got " + DescribeJson(*nodes));
            return {nullptr, ctx.error};
        }
        for (const Json& nj : *nodes) {
            // The roots share one ctx, so the limits apply to their sum, not to each root alone.
            std::unique_ptr<Node> root = BuildNode(nj, "", 1, ctx);
            if (!ctx.ok()) return {nullptr, ctx.error};
            scene->AdoptTree(std::move(root));
        }
    }
    Scene* s = scene.get();
    // Runs only after the last root is adopted, so a node in the first tree may refer to one in
    // the last.
    if (!ResolveRefs(ctx, [s](const std::string& path) -> Object* { return s->Find(path); }))
        return {nullptr, ctx.error};
    return {std::move(scene), ""};
}

SceneLoadResult LoadSceneText(const std::string& text, const std::string& sourceName, int buildIndex) {
    std::string error;
    std::optional<Json> doc = ParseJson(text, error);
    // ParseJson sees only the text, so the source name is put in front of its message here.
    if (!doc) return {nullptr, sourceName + ": " + error};
    return LoadSceneJson(*doc, sourceName, buildIndex);
}

SceneLoadResult LoadSceneFile(const std::string& relativePath, int buildIndex) {
    // Serves only the reading of the file; LoadSceneJson starts a context of its own for the
    // build.
    ReadContext ctx;
    // Scenes are named by code, the command line and the build index ("scenes/" + a name, never
    // absolute), not by other files: an absolute path is the caller's own choice.
    std::optional<Json> doc = AssetDatabase::ReadTrustedJsonFile(relativePath, ctx);
    if (!doc) return {nullptr, ctx.error};
    return LoadSceneJson(*doc, relativePath, buildIndex);
}

}  // namespace hm
