// Scene: owns a tree of nodes, their components, the scene's systems and the private
// copies of settings assets its components made. Drives the lifecycle hooks.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/node.hpp"
#include "platform/core/scene_system.hpp"

namespace hm {


class Scene : public Object {
public:
    explicit Scene(std::string name = "Scene", int buildIndex = -1);
    ~Scene() override;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    const std::string& path() const { return path_; }
    void SetPath(std::string path) { path_ = std::move(path); }
    bool isLoaded() const { return loaded_; }

    // --- nodes ----------------------------------------------------------------------
    // A new node at the root (or under `parent`). Its components' hooks run as they are added.
    Node* CreateNode(std::string name, Node* parent = nullptr);
    // Adds a finished tree (built while detached) at the root or under a parent.
    Node* AdoptTree(std::unique_ptr<Node> root, Node* parent = nullptr);
    const std::vector<Node*>& roots() const { return rootPointers_; }
    // A node by "Root/Child" path; the first segment names a root.
    Node* Find(std::string_view path) const;
    // A root node, or any node below, by exact name (depth first).
    Node* FindByName(std::string_view name) const;
    std::vector<Node*> FindWithTag(std::string_view tag) const;

    // Every component of the type on active nodes (or all), in creation order.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (T* t : ComponentsOfType<T>())
            if (!t->IsDestroyed() && (includeInactive || t->node().activeInHierarchy())) out.push_back(t);
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (T* t : ComponentsOfType<T>())
            if (!t->IsDestroyed() && (includeInactive || t->node().activeInHierarchy())) return t;
        return nullptr;
    }
    // Every component of the type in the scene, active or not, in creation order; it may hold
    // components destroyed this frame (check IsDestroyed). The list is kept per type and
    // follows each component that joins or leaves, so systems may ask for it every frame for
    // nothing, however many components of other types the scene holds; it changes when
    // components are added or removed, so copy it before doing either in a loop.
    template <class T>
    const std::vector<T*>& ComponentsOfType() const {
        auto& slot = typeCaches_[std::type_index(typeid(T))];
        if (!slot) {
            auto made = std::make_unique<TypeCache<T>>();
            for (Component* c : components_)
                if (Listed(c)) made->Offer(c);
            slot = std::move(made);
        }
        if (slot->stale) slot->DropUnlisted();
        return static_cast<TypeCache<T>&>(*slot).items;
    }

    // --- destruction ----------------------------------------------------------------
    // Destruction waits for the end of the current phase, so loops never see a hole.
    void Destroy(Node* node);
    void Destroy(Component* component);
    void FlushDestroyed();
    // Moves a root node into another scene (the persistent scene, for DontDestroyOnLoad).
    void MoveRootTo(Node* root, Scene& other);

    // --- assets ---------------------------------------------------------------------
    // Keeps a private copy of an asset alive as long as the scene. Any object will do: core
    // owns it without knowing what an asset is.
    template <class T>
    T* AdoptAsset(std::unique_ptr<T> asset) {
        T* raw = asset.get();
        if (raw) ownedAssets_.push_back(std::move(asset));
        return raw;
    }

    // --- lifecycle, driven by the engine ---------------------------------------------
    // Runs Awake then OnEnable for every component of the active tree, in file order.
    void AwakeAll();
    void RunPendingStarts();
    void FixedUpdateAll();
    void UpdateAll();
    void LateUpdateAll();
    // Disables and destroys everything (the scene is being unloaded).
    void Unload();

    const std::vector<std::unique_ptr<SceneSystem>>& systems() const { return systems_; }
    template <class T>
    T* GetSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    // Components in creation order (destroyed ones removed at flush).
    const std::vector<Component*>& components() const { return components_; }

private:
    friend class Node;
    friend class Component;

    void RegisterComponent(Component* c);
    void UnregisterNodeComponents(Node& node);
    std::unique_ptr<Node> DetachRoot(Node* root);
    void ActivateComponent(Component* c);   // Awake if due, then OnEnable
    void DeactivateComponent(Component* c); // OnDisable if due
    void NotifyActiveChanged(Node& node);
    void WakeTree(Node& node);
    void MarkDestroyed(Node& node);
    void DestroyNow(Node* node);
    void DestroyComponentNow(Component* c);
    template <class Fn>
    void ForEachRunning(Component::Hook hook, Fn&& fn);
    // Drops unlisted components from every list (before they are freed).
    void CompactLists();

    std::string name_;
    std::string path_;
    int buildIndex_ = -1;
    bool loaded_ = true;
    bool awake_ = false;  // AwakeAll ran: new components wake at once
    std::vector<std::unique_ptr<Node>> roots_;
    std::vector<Node*> rootPointers_;
    std::vector<Component*> components_;
    std::vector<Component*> hookLists_[Component::kHookCount];
    bool listsDirty_ = false;
    std::vector<Component*> pendingStart_;
    std::vector<Ref<Node>> pendingDestroyNodes_;
    std::vector<Ref<Component>> pendingDestroyComponents_;
    bool flushing_ = false;
    std::vector<std::unique_ptr<Object>> ownedAssets_;
    std::vector<std::unique_ptr<SceneSystem>> systems_;

    // Per-type lists of components: a component joining the scene is offered to each list,
    // and a list some of whose components left drops them before it is next read.
    struct TypeCacheBase {
        virtual ~TypeCacheBase() = default;
        virtual void Offer(Component* c) = 0;
        virtual bool Matches(const Component* c) const = 0;
        virtual void DropUnlisted() = 0;
        bool stale = false;
    };
    template <class T>
    struct TypeCache : TypeCacheBase {
        std::vector<T*> items;
        void Offer(Component* c) override {
            if (auto* t = dynamic_cast<T*>(c)) items.push_back(t);
        }
        bool Matches(const Component* c) const override { return dynamic_cast<const T*>(c) != nullptr; }
        void DropUnlisted() override {
            std::erase_if(items, [](const T* t) { return !Listed(t); });
            stale = false;
        }
    };
    static bool Listed(const Component* c) { return c->listed_; }
    // Marks a component as off the list of components to start; true, for erase_if.
    static bool LeaveStartList(Component* c) {
        c->startQueued_ = false;
        return true;
    }
    // Takes a component off every list (the lists drop it at the next compaction or read).
    void Unlist(Component* c);
    mutable std::unordered_map<std::type_index, std::unique_ptr<TypeCacheBase>> typeCaches_;
};

}  // namespace hm
