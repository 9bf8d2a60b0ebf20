#include "platform/app/scene_dump.hpp"

#include <vector>

#include "platform/assets/asset.hpp"
#include "platform/assets/asset_database.hpp"
#include "platform/assets/scene_loader.hpp"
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

std::vector<DumpContributor>& Contributors() {
    static std::vector<DumpContributor> list;
    return list;
}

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
    Json dump{{"name", scene.name()}, {"buildIndex", scene.buildIndex()}, {"nodes", std::move(nodes)}};
    for (const DumpContributor& contributor : Contributors()) contributor(scene, dump);
    // What the run added beside the scene's own keys is run-time state; the dump names it, so
    // the loader reads the dump back as a scene.
    Json runTime = Json::array({"persistent"});
    for (auto it = dump.begin(); it != dump.end(); ++it)
        if (it.key() != "name" && it.key() != "nodes") runTime.push_back(it.key());
    dump[kRunTimeKeysKey] = std::move(runTime);
    return dump;
}

bool AddDumpContributor(DumpContributor contributor) {
    Contributors().push_back(std::move(contributor));
    return true;
}

}  // namespace hm
