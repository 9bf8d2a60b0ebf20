// Node: a named object of the scene graph with a transform, children and components.
// World transforms are derived from the local ones and cached until something moves.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/fields.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"

namespace hm {

class Scene;

// Told when a node's world pose or layer changes (its own move or an ancestor's), so that a
// cache such as the physics world follows what moves without looking at what stands still.
class NodeWatcher {
public:
    virtual void NodeChanged(Node& node) = 0;

protected:
    virtual ~NodeWatcher() = default;

private:
    friend class Node;
    std::size_t watchIndex_ = 0;  // its place among its node's watchers: removal takes no search
};

class Node : public Object {
public:
    explicit Node(std::string name = "Node");
    ~Node() override;

    // --- identity -------------------------------------------------------------------
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) {
        tag_ = std::move(tag);
        ++tagEpoch_;
    }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);
    Scene* scene() const { return scene_; }
    // "Root/Child/Grandchild" from the scene root.
    std::string Path() const;
    bool IsDestroyed() const { return destroyed_; }

    // --- activation -----------------------------------------------------------------
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // --- hierarchy ------------------------------------------------------------------
    Node* parent() const { return parent_; }
    const std::vector<Node*>& children() const { return childPointers_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Node* GetChild(int index) const;
    int GetSiblingIndex() const;
    // Moves this node under `parent` (null: a root of its scene). With keepWorld the world
    // pose stays, else the local values do.
    void SetParent(Node* parent, bool keepWorld = true);
    // Adds a tree as the last child; in an awake scene its components wake at once.
    Node* AddChild(std::unique_ptr<Node> child);
    // A direct child by exact name.
    Node* FindChild(std::string_view name) const;
    // A descendant by "a/b/c" path of child names.
    Node* Find(std::string_view path) const;
    // Depth first: each child is compared by name before its own subtree is searched.
    Node* RecursiveFindChild(std::string_view name) const;
    bool IsChildOf(const Node* ancestor) const;

    // --- transform ------------------------------------------------------------------
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
    void SetLocalScale(Vector3 s);

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());
    void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(Vector3 localEulerDelta);

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return rotation().Inverse() * world; }
    // For a picture drawn between two steps only (DrawnPoses): sets the local pose without
    // telling a watcher or counting a change, so the game's state and caches never see it; the
    // caller puts the exact values back once the picture is drawn.
    void SetDrawnLocalPose(Vector3 position, Quaternion rotation, Vector3 scale);
    // Changes whenever the world pose of this node changes (for caches such as colliders).
    unsigned transformVersion() const { return transformVersion_; }
    // Change whenever any node anywhere moves or changes layer (changeEpoch), or changes
    // parent (hierarchyEpoch): caches such as the physics world skip a scan when neither moved.
    static std::uint64_t changeEpoch() { return changeEpoch_; }
    static std::uint64_t hierarchyEpoch() { return hierarchyEpoch_; }
    // Changes whenever a node leaves one scene for another (kept across a load).
    static std::uint64_t sceneMoveEpoch() { return sceneMoveEpoch_; }
    // Changes whenever any node's tag changes (caches of tagged nodes look at it).
    static std::uint64_t tagEpoch() { return tagEpoch_; }
    // A watcher stays until removed; it must be removed before it goes.
    void AddWatcher(NodeWatcher* watcher);
    void RemoveWatcher(NodeWatcher* watcher);

    // --- field list -----------------------------------------------------------------
    // Name, active flag, layer, tag, local pose and children, declared once for loading,
    // cloning and dumping; the world pose and the path are declared as run-time state.
    void Fields(FieldVisitor& f);
    // Call after a visitor wrote the fields directly: the layer is kept in range, the rotation
    // is a unit quaternion, and the world pose and activation are derived again.
    void FieldsWritten();

    // --- components -----------------------------------------------------------------
    template <class T>
    T* AddComponent() {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    // Adds a component made elsewhere (by the type registry); runs Awake/OnEnable when due.
    Component* AttachComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This node first, then its descendants depth first; only active nodes unless asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Node* child : childPointers_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // This node first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_)
            if (T* t = n->GetComponent<T>()) return t;
        return nullptr;
    }

private:
    friend class Scene;
    friend class Component;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (Node* child : childPointers_) child->CollectInChildren(out, includeInactive);
    }

    void MarkTransformDirty();
    void MarkWorldCacheStale();
    void UpdateWorldCache() const;
    void RefreshActiveInHierarchy();
    void SetSceneRecursive(Scene* scene);
    std::unique_ptr<Node> DetachChild(Node* child);
    void AdoptChild(std::unique_ptr<Node> child, int index = -1);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;

    Scene* scene_ = nullptr;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<Node*> childPointers_;
    std::vector<std::unique_ptr<Component>> components_;

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();

    mutable bool worldDirty_ = true;
    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_;
    mutable Vector3 worldScale_ = Vector3::one();
    unsigned transformVersion_ = 0;
    std::vector<NodeWatcher*> watchers_;
    static inline std::uint64_t changeEpoch_ = 0;
    static inline std::uint64_t hierarchyEpoch_ = 0;
    static inline std::uint64_t tagEpoch_ = 0;
    static inline std::uint64_t sceneMoveEpoch_ = 0;
};

template <class T>
T* Component::GetComponent() const {
    return node_->GetComponent<T>();
}

}  // namespace hm
