/*
 * Takes nodes and components from waking to being freed. A tree enters through AdoptTree and wakes
 * at once if AwakeAll has run; activation calls Awake and OnEnable and queues the component in
 * pendingStart_. RunPendingStarts then calls Start, and the per-frame passes skip whatever has not
 * started. Destroy only marks and queues, while FlushDestroyed runs the hooks, empties the lists
 * and frees the memory. The lists hold raw pointers, so they must be compacted before anything in
 * them is freed.
 */
#include "platform/core/scene.hpp"

#include <algorithm>


namespace hm {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {
    // Systems are made in registration order, before the scene has nodes; a factory may return
    // null to leave this scene without its system.
    for (const auto& factory : SceneSystemFactories()) {
        if (auto system = factory(*this)) systems_.push_back(std::move(system));
    }
}

Scene::~Scene() {
    loaded_ = false;
    // Nodes go before systems, so components can still reach their scene's systems when they die.
    roots_.clear();
    rootPointers_.clear();
    components_.clear();
    systems_.clear();
    ownedAssets_.clear();
}

// --- nodes ------------------------------------------------------------------------------

Node* Scene::CreateNode(std::string name, Node* parent) {
    return AdoptTree(std::make_unique<Node>(std::move(name)), parent);
}

Node* Scene::AdoptTree(std::unique_ptr<Node> root, Node* parent) {
    Node* raw = root.get();
    if (parent) {
        parent->AdoptChild(std::move(root));
    } else {
        raw->parent_ = nullptr;
        roots_.push_back(std::move(root));
        rootPointers_.push_back(raw);
        if (raw->scene_ != this) raw->SetSceneRecursive(this);
    }
    raw->MarkTransformDirty();
    // Set the activity flags of the new subtree without firing hooks, then wake it.
    std::function<void(Node&, bool)> setFlags = [&](Node& n, bool parentActive) {
        // A node is active only if its own flag and all those above it are set, so parents are
        // computed before children.
        n.activeInHierarchy_ = n.activeSelf_ && parentActive;
        for (Node* child : n.childPointers_) setFlags(*child, n.activeInHierarchy_);
    };
    setFlags(*raw, raw->parent_ ? raw->parent_->activeInHierarchy_ : true);
    // Before AwakeAll the tree stays asleep, and AwakeAll wakes it later with the rest.
    if (awake_) WakeTree(*raw);
    return raw;
}

std::unique_ptr<Node> Scene::DetachRoot(Node* root) {
    for (std::size_t i = 0; i < roots_.size(); ++i) {
        if (roots_[i].get() == root) {
            std::unique_ptr<Node> owned = std::move(roots_[i]);
            roots_.erase(roots_.begin() + static_cast<std::ptrdiff_t>(i));
            // roots_ and rootPointers_ run in parallel, so the same index must leave both.
            rootPointers_.erase(rootPointers_.begin() + static_cast<std::ptrdiff_t>(i));
            return owned;
        }
    }
    return nullptr;
}

Node* Scene::Find(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (Node* root : rootPointers_) {
        if (root->name() != first) continue;
        if (slash == std::string_view::npos) return root;
        // Roots may share a name: for "/A/B", a first root A without a child B does not end the
        // search, and the next A is tried.
        if (Node* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

Node* Scene::FindByName(std::string_view name) const {
    for (Node* root : rootPointers_) {
        if (root->name() == name) return root;
        if (Node* found = root->RecursiveFindChild(name)) return found;
    }
    return nullptr;
}

std::vector<Node*> Scene::FindWithTag(std::string_view tag) const {
    std::vector<Node*> out;
    std::function<void(Node*)> visit = [&](Node* n) {
        if (n->activeInHierarchy() && !n->IsDestroyed() && n->CompareTag(tag)) out.push_back(n);
        for (Node* child : n->children()) visit(child);
    };
    for (Node* root : rootPointers_) visit(root);
    return out;
}

// --- components -------------------------------------------------------------------------

void Scene::RegisterComponent(Component* c) {
    c->listed_ = true;
    components_.push_back(c);
    // Only caches that already exist are offered the component; one made later scans components_.
    // Offer relies on dynamic_cast, so the component must be fully constructed by now.
    for (auto& [type, cache] : typeCaches_) cache->Offer(c);
    for (int h = 0; h < Component::kHookCount; ++h)
        if (c->wantsHook_[h]) hookLists_[h].push_back(c);
}

void Scene::UnregisterNodeComponents(Node& node) {
    for (auto& c : node.components_) Unlist(c.get());
}

// Only flags are changed here, so a loop over the lists keeps its positions. The component must
// still be alive, as Matches inspects its type.
void Scene::Unlist(Component* c) {
    if (!c->listed_) return;
    c->listed_ = false;
    listsDirty_ = true;
    for (auto& [type, cache] : typeCaches_)
        if (!cache->stale && cache->Matches(c)) cache->stale = true;
}

void Scene::CompactLists() {
    if (!listsDirty_) return;
    listsDirty_ = false;
    for (auto& [type, cache] : typeCaches_)
        if (cache->stale) cache->DropUnlisted();
    auto gone = [](Component* c) { return !c->listed_; };
    std::erase_if(components_, gone);
    // LeaveStartList runs only for components that are gone, and clears their queued flag so that
    // they could be queued again.
    std::erase_if(pendingStart_, [&](Component* c) { return gone(c) && LeaveStartList(c); });
    for (auto& list : hookLists_) std::erase_if(list, gone);
}

// Can be called repeatedly: awoken_ limits Awake to one call, and enabledCalled_ blocks a second
// OnEnable until OnDisable has run. A disabled component on an active node still gets Awake.
void Scene::ActivateComponent(Component* c) {
    if (!awake_ || c->destroyed_ || !c->node_->activeInHierarchy_) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    // Awake may have disabled or destroyed it, or deactivated its node.
    if (c->enabled_ && !c->enabledCalled_ && !c->destroyed_ && c->node_->activeInHierarchy_) {
        // Set before the hook, so that disabling the component from within OnEnable still leads to
        // its OnDisable.
        c->enabledCalled_ = true;
        c->OnEnable();
        // The node's own scene: an earlier Awake on it may have moved it (DontDestroyOnLoad)
        // while this scene was still waking it.
        std::vector<Component*>& starts = c->node_->scene_ ? c->node_->scene_->pendingStart_ : pendingStart_;
        // Switching a component off and on before its Start leaves one entry in the queue, and one
        // that has started is not queued again.
        if (!c->started_ && !c->startQueued_) {
            c->startQueued_ = true;
            starts.push_back(c);
        }
    }
}

void Scene::DeactivateComponent(Component* c) {
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    c->OnDisable();
}

void Scene::NotifyActiveChanged(Node& node) {
    if (!awake_) return;
    // Iterate over a copy: hooks may add components to this node.
    std::vector<Ref<Component>> list;
    for (auto& c : node.components_) list.emplace_back(c.get());
    for (auto& ref : list) {
        Component* c = ref.Get();
        if (!c) continue;
        // The node's state is read again for each component, since a hook of an earlier one may
        // have switched the node.
        if (node.activeInHierarchy_) ActivateComponent(c);
        else DeactivateComponent(c);
    }
}

void Scene::WakeTree(Node& node) {
    if (!node.activeInHierarchy_) return;
    NotifyActiveChanged(node);
    // Copied after the node's own hooks, so children those hooks created are visited too; the
    // flags in ActivateComponent keep them from waking twice.
    std::vector<Ref<Node>> kids(node.childPointers_.begin(), node.childPointers_.end());
    for (auto& kid : kids)
        if (Node* k = kid.Get()) WakeTree(*k);
}

// --- lifecycle --------------------------------------------------------------------------

void Scene::AwakeAll() {
    // Must come before the walk, because activation does nothing while it is false. Roots created
    // by an Awake are not in the copy below, but AdoptTree wakes them.
    awake_ = true;
    std::vector<Ref<Node>> roots(rootPointers_.begin(), rootPointers_.end());
    for (auto& root : roots)
        if (Node* r = root.Get()) WakeTree(*r);
}

void Scene::RunPendingStarts() {
    // Start may add components; those join the list and start in this same pass.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        // A component that is inactive now stays queued and gets its Start in a later pass, once
        // it is active and enabled.
        if (c->started_ || c->destroyed_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->Start();
    }
    std::erase_if(pendingStart_, [](Component* c) { return (c->started_ || c->destroyed_) && LeaveStartList(c); });
}

template <class Fn>
void Scene::ForEachRunning(Component::Hook hook, Fn&& fn) {
    CompactLists();
    std::vector<Component*>& list = hookLists_[hook];
    bool someoneLeft = false;
    // Components added during the loop wait for the next pass.
    const std::size_t count = list.size();
    // Indexing survives a hook that adds components and so reallocates the list; the second bound
    // covers a list that shrinks during the loop.
    for (std::size_t i = 0; i < count && i < list.size(); ++i) {
        Component* c = list[i];
        if (!c->listed_ || !c->started_ || !c->enabledCalled_ || c->destroyed_) continue;
        fn(c);
        // A component whose wantsHook_ flag is off after the call is dropped from this list, but
        // only after the loop, so no neighbour is skipped.
        someoneLeft |= !c->wantsHook_[hook];
    }
    if (someoneLeft) std::erase_if(list, [hook](Component* c) { return !c->wantsHook_[hook]; });
}

void Scene::FixedUpdateAll() {
    ForEachRunning(Component::kFixedHook, [](Component* c) { c->FixedUpdate(); });
}
void Scene::UpdateAll() {
    ForEachRunning(Component::kUpdateHook, [](Component* c) { c->Update(); });
}
void Scene::LateUpdateAll() {
    ForEachRunning(Component::kLateHook, [](Component* c) { c->LateUpdate(); });
}

// --- destruction ------------------------------------------------------------------------

void Scene::MarkDestroyed(Node& node) {
    node.destroyed_ = true;
    for (auto& c : node.components_) c->destroyed_ = true;
    for (Node* child : node.childPointers_) MarkDestroyed(*child);
}

void Scene::Destroy(Node* node) {
    if (!node || node->destroyed_) return;
    MarkDestroyed(*node);
    pendingDestroyNodes_.emplace_back(node);
}

void Scene::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    component->destroyed_ = true;
    pendingDestroyComponents_.emplace_back(component);
}

void Scene::DestroyComponentNow(Component* c) {
    DeactivateComponent(c);
    // A component that never woke gets no OnDestroy.
    if (c->awoken_) c->OnDestroy();
}

// Runs hooks without freeing anything. For A with child B, the hooks of B run before those of A.
void Scene::DestroyNow(Node* node) {
    // Hooks first, children before parents' siblings, depth first.
    std::vector<Ref<Node>> kids(node->childPointers_.begin(), node->childPointers_.end());
    for (auto& kid : kids)
        if (Node* k = kid.Get()) DestroyNow(k);
    for (auto& c : node->components_) DestroyComponentNow(c.get());
}

void Scene::FlushDestroyed() {
    // A flush requested from a hook returns here, and the outer loop picks up whatever that hook
    // queued.
    if (flushing_) return;
    flushing_ = true;
    // Hooks of destroyed objects may destroy more; keep going until nothing is pending.
    while (!pendingDestroyNodes_.empty() || !pendingDestroyComponents_.empty()) {
        // The batch is moved out first, so a Destroy called from a hook fills the emptied member
        // vectors and waits for the next round.
        auto components = std::move(pendingDestroyComponents_);
        pendingDestroyComponents_.clear();
        auto nodes = std::move(pendingDestroyNodes_);
        pendingDestroyNodes_.clear();

        for (auto& ref : components)
            if (Component* c = ref.Get()) DestroyComponentNow(c);
        for (auto& ref : nodes)
            if (Node* n = ref.Get()) DestroyNow(n);

        // Take everything off the lists once, then free it.
        std::function<void(Node&)> unlist = [&](Node& x) {
            UnregisterNodeComponents(x);
            for (Node* child : x.childPointers_) unlist(*child);
        };
        for (auto& ref : components)
            if (Component* c = ref.Get()) Unlist(c);
        for (auto& ref : nodes)
            if (Node* n = ref.Get()) unlist(*n);
        // Must run between unlisting and freeing: compaction reads listed_ through the raw
        // pointers.
        CompactLists();

        for (auto& ref : components)
            if (Component* c = ref.Get())
                std::erase_if(c->node_->components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        for (auto& ref : nodes) {
            Node* n = ref.Get();
            if (!n) continue;  // freed with an ancestor destroyed in the same batch
            // The owner gives the node up before it is freed, so neither the parent nor the root
            // list keeps a pointer to it. Resetting then frees the whole subtree.
            std::unique_ptr<Node> owned = n->parent_ ? n->parent_->DetachChild(n) : DetachRoot(n);
            owned.reset();
        }
    }
    flushing_ = false;
}

void Scene::MoveRootTo(Node* root, Scene& other) {
    // Only a root of this scene can move; null, a child node, or a move to the same scene is
    // ignored.
    if (!root || root->parent_ || root->scene_ != this || &other == this) return;
    std::unique_ptr<Node> owned = DetachRoot(root);
    if (!owned) return;
    owned->SetSceneRecursive(&other);
    // Carry over lifecycle progress: started components keep running in the other scene.
    std::function<void(Node&)> carry = [&](Node& n) {
        // Components enabled but not yet started would otherwise miss their Start, so those
        // without a queue entry join the other scene's list.
        for (auto& c : n.components_)
            if (c->enabledCalled_ && !c->started_ && !c->startQueued_) {
                c->startQueued_ = true;
                other.pendingStart_.push_back(c.get());
            }
        for (Node* child : n.childPointers_) carry(*child);
    };
    carry(*owned);
    other.roots_.push_back(std::move(owned));
    other.rootPointers_.push_back(root);
}


void Scene::Unload() {
    for (Node* root : std::vector<Node*>(rootPointers_)) Destroy(root);
    FlushDestroyed();
    // Cleared after the flush, so OnDisable and OnDestroy hooks still see the scene as loaded.
    loaded_ = false;
}

}  // namespace hm
