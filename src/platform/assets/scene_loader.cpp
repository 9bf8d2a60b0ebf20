#include "platform/assets/scene_loader.hpp"

#include "platform/assets/action_list.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/assets/instantiate.hpp"
#include "platform/assets/type_registry.hpp"
#include "platform/core/layers.hpp"

namespace hm {
namespace {

const std::vector<std::string> kNodeKeys = {"name",  "tag",        "layer",    "active",   "position", "rotation",
                                            "scale", "components", "children", "prefab",   "overrides"};
const std::vector<std::string> kComponentReserved = {"component", "enabled"};

std::string NodeWhere(const std::string& path) { return "node \"" + path + "\""; }

// The transform and identity keys shared by plain nodes and prefab instances.
void ReadNodeHeader(const Json& j, Node& node, ReadContext& ctx, const std::string& where) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::find(kNodeKeys.begin(), kNodeKeys.end(), it.key()) == kNodeKeys.end()) {
            ctx.Fail(where + " field \"" + it.key() + "\"", "unknown node field");
            return;
        }
    }
    if (auto it = j.find("tag"); it != j.end()) {
        if (!it->is_string()) return ctx.Fail(where + " field \"tag\"", "expected a string, got " + DescribeJson(*it));
        node.SetTag(it->get<std::string>());
    }
    if (auto it = j.find("layer"); it != j.end()) {
        int layer = -1;
        if (it->is_number_integer()) layer = it->get<int>();
        else if (it->is_string()) layer = Layers::NameToLayer(it->get<std::string>());
        if (layer < 0 || layer > 31)
            return ctx.Fail(where + " field \"layer\"", "expected a layer name or a number from 0 to 31, got " + it->dump());
        node.SetLayer(layer);
    }
    if (auto it = j.find("active"); it != j.end()) {
        if (!it->is_boolean()) return ctx.Fail(where + " field \"active\"", "expected a boolean, got " + DescribeJson(*it));
        node.SetActive(it->get<bool>());
    }
    Vector3 v = node.localPosition();
    if (auto it = j.find("position"); it != j.end()) {
        ReadValue(*it, MakeValueRef(v), ctx, where, "position");
        node.SetLocalPosition(v);
    }
    if (auto it = j.find("rotation"); it != j.end()) {
        Quaternion q = node.localRotation();
        ReadValue(*it, MakeValueRef(q), ctx, where, "rotation");
        node.SetLocalRotation(q);
    }
    if (auto it = j.find("scale"); it != j.end()) {
        Vector3 s = node.localScale();
        ReadValue(*it, MakeValueRef(s), ctx, where, "scale");
        node.SetLocalScale(s);
    }
}

void ReadComponent(const Json& j, Node& node, ReadContext& ctx, const std::string& nodePath) {
    std::string where = NodeWhere(nodePath);
    if (!j.is_object()) return ctx.Fail(where, "a component must be an object, got " + DescribeJson(j));
    auto type = j.find("component");
    if (type == j.end() || !type->is_string())
        return ctx.Fail(where, "a component needs its type name in \"component\"");
    const std::string typeName = type->get<std::string>();
    std::unique_ptr<Component> c = TypeRegistry::CreateComponent(typeName);
    if (!c) return ctx.Fail(where + " component \"" + typeName + "\"", "unknown component type");
    where += " component \"" + typeName + "\"";
    if (auto it = j.find("enabled"); it != j.end()) {
        if (!it->is_boolean()) return ctx.Fail(where + " field \"enabled\"", "expected a boolean");
        c->SetEnabled(it->get<bool>());
    }
    ReadFields(j, MakeValueRef(*c), ctx, where, kComponentReserved);
    node.AttachComponent(std::move(c));
}

std::unique_ptr<Node> BuildNode(const Json& j, const std::string& parentPath, ReadContext& ctx);

void ReadChildrenAndComponents(const Json& j, Node& node, const std::string& path, ReadContext& ctx) {
    if (auto comps = j.find("components"); comps != j.end()) {
        if (!comps->is_array()) return ctx.Fail(NodeWhere(path) + " field \"components\"", "expected an array");
        for (const Json& cj : *comps) {
            ReadComponent(cj, node, ctx, path);
            if (!ctx.ok()) return;
        }
    }
    if (auto kids = j.find("children"); kids != j.end()) {
        if (!kids->is_array()) return ctx.Fail(NodeWhere(path) + " field \"children\"", "expected an array");
        for (const Json& kj : *kids) {
            std::unique_ptr<Node> child = BuildNode(kj, path, ctx);
            if (!ctx.ok()) return;
            node.AddChild(std::move(child));
        }
    }
}

Component* FindComponentByType(Node& node, const std::string& type) {
    for (auto& c : node.components())
        if (type == c->TypeName()) return c.get();
    return nullptr;
}

// Overrides change fields of components inside a prefab instance.
void ApplyOverrides(const Json& list, Node& instance, const std::string& path, ReadContext& ctx) {
    std::string where = NodeWhere(path) + " field \"overrides\"";
    if (!list.is_array()) return ctx.Fail(where, "expected an array");
    for (std::size_t i = 0; i < list.size() && ctx.ok(); ++i) {
        const Json& o = list[i];
        std::string at = where + "[" + std::to_string(i) + "]";
        if (!o.is_object()) return ctx.Fail(at, "expected an object");
        std::string sub = o.value("node", std::string());
        Node* target = sub.empty() ? &instance : instance.Find(sub);
        std::string targetPath = sub.empty() ? path : path + "/" + sub;
        if (!target) return ctx.Fail(NodeWhere(targetPath), "no such node in the prefab");
        if (o.contains("component")) {
            std::string type = o.value("component", std::string());
            Component* c = FindComponentByType(*target, type);
            if (!c) return ctx.Fail(NodeWhere(targetPath) + " component \"" + type + "\"", "no such component in the prefab");
            ReadFields(o.value("fields", Json::object()), MakeValueRef(*c), ctx,
                       NodeWhere(targetPath) + " component \"" + type + "\"");
        } else {
            ReadNodeHeader(o.value("fields", Json::object()), *target, ctx, NodeWhere(targetPath));
        }
    }
}

std::unique_ptr<Node> BuildNode(const Json& j, const std::string& parentPath, ReadContext& ctx) {
    if (!j.is_object()) {
        ctx.Fail(parentPath.empty() ? "" : NodeWhere(parentPath), "a node must be an object, got " + DescribeJson(j));
        return nullptr;
    }
    std::unique_ptr<Node> node;
    std::string name;
    if (auto it = j.find("name"); it != j.end()) {
        if (!it->is_string()) {
            ctx.Fail(NodeWhere(parentPath) + " field \"name\"", "expected a string");
            return nullptr;
        }
        name = it->get<std::string>();
    }
    if (auto prefab = j.find("prefab"); prefab != j.end()) {
        if (!prefab->is_string()) {
            ctx.Fail(NodeWhere(parentPath) + " field \"prefab\"", "expected a prefab path");
            return nullptr;
        }
        Node* templ = AssetDatabase::LoadPrefab(prefab->get<std::string>());
        if (!templ) {
            ctx.Fail(NodeWhere(parentPath.empty() ? name : parentPath + "/" + name) + " field \"prefab\"",
                     "cannot load prefab \"" + prefab->get<std::string>() + "\"");
            return nullptr;
        }
        node = CloneTree(*templ);
        if (!name.empty()) node->SetName(name);
    } else {
        node = std::make_unique<Node>(name.empty() ? "Node" : name);
    }
    std::string path = parentPath.empty() ? node->name() : parentPath + "/" + node->name();
    ReadNodeHeader(j, *node, ctx, NodeWhere(path));
    if (!ctx.ok()) return nullptr;
    ReadChildrenAndComponents(j, *node, path, ctx);
    if (!ctx.ok()) return nullptr;
    if (auto overrides = j.find("overrides"); overrides != j.end()) ApplyOverrides(*overrides, *node, path, ctx);
    return ctx.ok() ? std::move(node) : nullptr;
}

// Resolves a reference against a file's nodes (`find`) or the asset folder ("@...").
template <class FindNode>
bool ResolveRefs(ReadContext& ctx, FindNode find) {
    for (const PendingRef& p : ctx.refs) {
        Object* target = nullptr;
        if (p.path[0] == '@') {
            target = AssetDatabase::Resolve(std::string_view(p.path).substr(1));
            if (!target) {
                ctx.Fail(p.where, "cannot load \"" + p.path.substr(1) + "\"");
                return false;
            }
        } else {
            target = find(p.path);
            if (!target) {
                ctx.Fail(p.where, "no node at path \"" + p.path + "\"");
                return false;
            }
        }
        Object* accepted = p.ops->acceptRef(target);
        if (!accepted) {
            ctx.Fail(p.where, "\"" + p.path + "\" has nothing of the field's type");
            return false;
        }
        p.ref->SetObject(accepted);
    }
    for (auto& [list, where] : ctx.actionLists) {
        std::string problem = list->Validate();
        if (!problem.empty()) {
            ctx.Fail(where, problem);
            return false;
        }
    }
    return true;
}

}  // namespace

std::unique_ptr<Node> BuildPrefab(const Json& document, ReadContext& ctx) {
    if (!document.is_object() || !document.contains("root")) {
        ctx.Fail("", "a prefab file needs a \"root\" node");
        return nullptr;
    }
    std::unique_ptr<Node> root = BuildNode(document["root"], "", ctx);
    if (!root) return nullptr;
    // Paths inside a prefab start at its root's name ("Rio/Bones/Hand").
    Node* r = root.get();
    bool ok = ResolveRefs(ctx, [r](const std::string& path) -> Object* {
        std::string_view p(path);
        if (p == r->name()) return r;
        if (p.size() > r->name().size() && p.substr(0, r->name().size()) == r->name() && p[r->name().size()] == '/')
            return r->Find(p.substr(r->name().size() + 1));
        return nullptr;
    });
    return ok ? std::move(root) : nullptr;
}

SceneLoadResult LoadSceneJson(const Json& document, const std::string& sourceName, int buildIndex) {
    ReadContext ctx;
    ctx.file = sourceName;
    SceneLoadResult result;
    if (!document.is_object()) {
        ctx.Fail("", "a scene file must be an object");
        return {nullptr, ctx.error};
    }
    for (auto it = document.begin(); it != document.end(); ++it)
        if (it.key() != "name" && it.key() != "nodes") {
            ctx.Fail("field \"" + it.key() + "\"", "unknown scene field");
            return {nullptr, ctx.error};
        }
    std::string name = document.value("name", sourceName);
    auto scene = std::make_unique<Scene>(name, buildIndex);
    scene->SetPath(sourceName);
    auto nodes = document.find("nodes");
    if (nodes != document.end()) {
        if (!nodes->is_array()) {
            ctx.Fail("field \"nodes\"", "expected an array");
            return {nullptr, ctx.error};
        }
        for (const Json& nj : *nodes) {
            std::unique_ptr<Node> root = BuildNode(nj, "", ctx);
            if (!ctx.ok()) return {nullptr, ctx.error};
            scene->AdoptTree(std::move(root));
        }
    }
    Scene* s = scene.get();
    if (!ResolveRefs(ctx, [s](const std::string& path) -> Object* { return s->Find(path); }))
        return {nullptr, ctx.error};
    return {std::move(scene), ""};
}

SceneLoadResult LoadSceneText(const std::string& text, const std::string& sourceName, int buildIndex) {
    std::string error;
    std::optional<Json> doc = ParseJson(text, error);
    if (!doc) return {nullptr, sourceName + ": " + error};
    return LoadSceneJson(*doc, sourceName, buildIndex);
}

SceneLoadResult LoadSceneFile(const std::string& relativePath, int buildIndex) {
    ReadContext ctx;
    std::optional<Json> doc = AssetDatabase::ReadJsonFile(relativePath, ctx);
    if (!doc) return {nullptr, ctx.error};
    return LoadSceneJson(*doc, relativePath, buildIndex);
}

}  // namespace hm
