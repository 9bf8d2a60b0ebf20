#include "platform/app/scene_dump.hpp"

#include <vector>

#include "platform/assets/asset.hpp"
#include "platform/core/scene.hpp"

namespace hm {

Json EncodeReference(const Object* object) {
    if (!object) return nullptr;
    if (auto* asset = dynamic_cast<const Asset*>(object)) return "@" + asset->assetPath();
    if (auto* node = dynamic_cast<const Node*>(object)) return node->scene() ? node->Path() : "@prefab:" + node->name();
    if (auto* component = dynamic_cast<const Component*>(object)) {
        const Node& n = component->node();
        return (n.scene() ? n.Path() : "@prefab:" + n.name()) + "#" + component->TypeName();
    }
    return nullptr;
}

namespace {

std::vector<DumpContributor>& Contributors() {
    static std::vector<DumpContributor> list;
    return list;
}

Json Vec(Vector3 v) { return Json::array({v.x, v.y, v.z}); }

void DumpInto(const Node& node, Json& out) {
    Json j;
    j["path"] = node.Path();
    j["active"] = node.activeSelf();
    j["activeInHierarchy"] = node.activeInHierarchy();
    j["layer"] = node.layer();
    j["tag"] = node.tag();
    j["position"] = Vec(node.position());
    j["rotation"] = Vec(node.eulerAngles());
    j["scale"] = Vec(node.lossyScale());
    Json comps = Json::array();
    for (auto& c : node.components()) {
        if (c->IsDestroyed()) continue;
        Json cj = WriteFields(MakeValueRef(*c), EncodeReference);
        cj["component"] = c->TypeName();
        cj["enabled"] = c->enabled();
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    out.push_back(std::move(j));
    for (Node* child : node.children())
        if (!child->IsDestroyed()) DumpInto(*child, out);
}

}  // namespace

Json DumpNode(const Node& node) {
    Json out = Json::array();
    DumpInto(node, out);
    return out;
}

Json DumpScene(const Scene& scene) {
    Json nodes = Json::array();
    for (Node* root : scene.roots())
        if (!root->IsDestroyed()) DumpInto(*root, nodes);
    Json dump{{"scene", scene.name()}, {"buildIndex", scene.buildIndex()}, {"nodes", std::move(nodes)}};
    for (const DumpContributor& contributor : Contributors()) contributor(scene, dump);
    return dump;
}

bool AddDumpContributor(DumpContributor contributor) {
    Contributors().push_back(std::move(contributor));
    return true;
}

}  // namespace hm
