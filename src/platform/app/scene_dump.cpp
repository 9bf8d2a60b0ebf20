#include "platform/app/scene_dump.hpp"

#include "platform/assets/asset.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/core/scene.hpp"

namespace hm {
namespace {

// A node outside any scene is a prefab template: named by its file when it is one's root.
std::string NodeReference(const Node& node) {
    if (node.scene()) return node.Path();
    std::string file = AssetDatabase::PrefabPath(node);
    return file.empty() ? std::string() : "@" + file;
}

}  // namespace

Json EncodeReference(const Object* object) {
    if (!object) return nullptr;
    if (auto* asset = dynamic_cast<const Asset*>(object))
        return asset->assetPath().empty() ? Json(nullptr) : Json("@" + asset->assetPath());
    if (auto* node = dynamic_cast<const Node*>(object)) {
        std::string ref = NodeReference(*node);
        return ref.empty() ? Json(nullptr) : Json(ref);
    }
    if (auto* component = dynamic_cast<const Component*>(object)) {
        std::string ref = NodeReference(component->node());
        return ref.empty() ? Json(nullptr) : Json(ref + "#" + component->TypeName());
    }
    return nullptr;
}

namespace {

Json DumpTree(Node& node);

// Writes a node's field list: its fields, its run-time state and, through the children it
// declares, the whole subtree.
class NodeDumper : public FieldVisitor {
public:
    bool WantsRunTime() const override { return true; }
    void Visit(const char* name, ValueRef value) override { out[name] = WriteValue(value, EncodeReference); }
    void VisitRunTime(const char* name, ValueRef value) override { out[name] = WriteValue(value, EncodeReference); }
    void VisitChildren(const char* name, Node& node) override {
        Json children = Json::array();
        for (Node* child : node.children())
            if (!child->IsDestroyed()) children.push_back(DumpTree(*child));
        out[name] = std::move(children);
    }
    Json out = Json::object();
};

Json DumpTree(Node& node) {
    NodeDumper dumper;
    node.Fields(dumper);
    Json comps = Json::array();
    for (auto& c : node.components()) {
        if (c->IsDestroyed()) continue;
        Json cj = WriteFields(MakeValueRef(*c), EncodeReference);
        cj["component"] = c->TypeName();
        cj["enabled"] = c->enabled();
        comps.push_back(std::move(cj));
    }
    dumper.out["components"] = std::move(comps);
    return std::move(dumper.out);
}

}  // namespace

Json DumpNode(const Node& node) { return DumpTree(const_cast<Node&>(node)); }

Json DumpScene(const Scene& scene) {
    Json nodes = Json::array();
    for (Node* root : scene.roots())
        if (!root->IsDestroyed()) nodes.push_back(DumpTree(*root));
    return Json{{"name", scene.name()}, {"buildIndex", scene.buildIndex()}, {"nodes", std::move(nodes)}};
}

}  // namespace hm
