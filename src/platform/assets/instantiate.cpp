/*
 * Copies a node tree in two passes. CloneNode builds the nodes and components and notes in a
 * shared map which clone stands for which original. CloneTree then copies the component fields
 * through that map, which needs the complete tree. Both Instantiate forms hand the detached result
 * to the scene, which takes ownership.
 */
#include "platform/assets/instantiate.hpp"

#include <unordered_map>

#include "platform/assets/type_registry.hpp"
#include "platform/core/log.hpp"

namespace hm {
namespace {

class MapRemap : public RefRemap {
public:
    std::unordered_map<const Object*, Object*> map;
    Object* Map(Object* original) const override {
        auto it = map.find(original);
        // An object that was not cloned, or null, is not in the map and comes back unchanged.
        return it == map.end() ? original : it->second;
    }
};

struct PendingCopy {
    Component* from;
    Component* to;
};

std::unique_ptr<Node> CloneNode(const Node& original, MapRemap& remap, std::vector<PendingCopy>& copies) {
    auto clone = std::make_unique<Node>();
    // The node's own field list; visiting only reads the original.
    CopyFields(const_cast<Node&>(original), *clone);
    clone->FieldsWritten();
    remap.map[&original] = clone.get();
    for (auto& c : original.components()) {
        // A skipped component gets no map entry, so a reference to it keeps its old target.
        if (c->IsDestroyed()) continue;
        std::unique_ptr<Component> copy = TypeRegistry::CreateComponent(c->TypeName());
        if (!copy) {
            Log::Error(std::string("cannot clone component of unregistered type ") + c->TypeName());
            continue;
        }
        copy->SetEnabled(c->enabled());
        // Ownership moves to the clone; the raw pointer serves the map and the later field copy.
        Component* raw = clone->AttachComponent(std::move(copy));
        remap.map[c.get()] = raw;
        copies.push_back({c.get(), raw});
    }
    for (Node* child : original.children()) {
        if (child->IsDestroyed()) continue;
        std::unique_ptr<Node> childClone = CloneNode(*child, remap, copies);
        clone->AddChild(std::move(childClone));
    }
    return clone;
}

}  // namespace

std::unique_ptr<Node> CloneTree(const Node& original) {
    MapRemap remap;
    std::vector<PendingCopy> copies;
    std::unique_ptr<Node> root = CloneNode(original, remap, copies);
    // Values are copied once every clone exists, so inner references can be redirected.
    for (const PendingCopy& p : copies) CopyFields(*p.from, *p.to, &remap);
    return root;
}

Node* Instantiate(const Node& original, Scene& scene, Node* parent) {
    return scene.AdoptTree(CloneTree(original), parent);
}

Node* Instantiate(const Node& original, Scene& scene, Vector3 position, Quaternion rotation, Node* parent) {
    std::unique_ptr<Node> clone = CloneTree(original);
    // Place it before it wakes, so Awake sees the final pose.
    if (parent) {
        clone->SetLocalPosition(parent->InverseTransformPoint(position));
        // Undoes the parent's turn first: under a parent turned 90 degrees, asking for the same 90
        // degrees gives a local rotation of none.
        clone->SetLocalRotation(parent->rotation().Inverse() * rotation);
    } else {
        clone->SetLocalPosition(position);
        clone->SetLocalRotation(rotation);
    }
    return scene.AdoptTree(std::move(clone), parent);
}

}  // namespace hm
