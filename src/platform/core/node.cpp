/*
 * Keeps a tree of nodes that own their children and components, storing local poses and deriving
 * world poses on demand. Changing a local value marks the node and its whole subtree dirty, and
 * the next world read recomputes the dirty part of the parent chain. Hierarchy changes move
 * ownership out of one owner and into the next, then refresh the dirty marks and the derived
 * active flag. The owning child list and the raw pointer list beside it run in parallel, so both
 * must change together and at the same index.
 */
#include "platform/core/node.hpp"

#include <algorithm>

#include "platform/core/scene.hpp"

namespace hm {

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
    // Children first, then components, so a component's destructor still sees its node.
    children_.clear();
    childPointers_.clear();
    components_.clear();
}

void Node::SetLayer(int layer) {
    layer_ = std::clamp(layer, 0, 31);
    ++changeEpoch_;
    // NodeChanged must not add or remove watchers on this node, because the loop walks the live
    // list.
    for (NodeWatcher* watcher : watchers_) watcher->NodeChanged(*this);
}

void Node::AddWatcher(NodeWatcher* watcher) {
    // The stored slot spares RemoveWatcher a search. A watcher has room for one slot, so it can
    // sit on one node's list at a time.
    watcher->watchIndex_ = watchers_.size();
    watchers_.push_back(watcher);
}

// Watchers are told in no particular order, so the last one fills the gap.
void Node::RemoveWatcher(NodeWatcher* watcher) {
    const std::size_t at = watcher->watchIndex_;
    // A stale slot may lie past the end or belong to another watcher by now; both cases leave the
    // list alone.
    if (at >= watchers_.size() || watchers_[at] != watcher) return;
    // Removing B from [A, B, C] gives [A, C], and C's slot changes from 2 to 1.
    watchers_[at] = watchers_.back();
    watchers_[at]->watchIndex_ = at;
    watchers_.pop_back();
}

void Node::Fields(FieldVisitor& f) {
    f("name", name_);
    f("active", activeSelf_);
    f.Visit("layer", LayerRef(layer_));
    f("tag", tag_);
    f("position", localPosition_);
    f("rotation", localRotation_);
    f("scale", localScale_);
    f.VisitChildren("children", *this);

    // Run-time state.
    std::string path;
    bool inHierarchy = false;
    Vector3 worldPosition, worldEulerAngles, worldScale;
    // Path() climbs to the root and the pose getters may recompute ancestors, so the work is done
    // only on request. The visits below happen either way, with default values when nothing was
    // computed.
    if (f.WantsRunTime()) {
        path = Path();
        inHierarchy = activeInHierarchy_;
        worldPosition = position();
        worldEulerAngles = eulerAngles();
        worldScale = lossyScale();
    }
    f.VisitRunTime("path", MakeValueRef(path));
    f.VisitRunTime("activeInHierarchy", MakeValueRef(inHierarchy));
    f.VisitRunTime("worldPosition", MakeValueRef(worldPosition));
    f.VisitRunTime("worldEulerAngles", MakeValueRef(worldEulerAngles));
    f.VisitRunTime("worldScale", MakeValueRef(worldScale));
}

// Visitors write the members through references and so bypass the setters. Call this after such a
// write to restore what the setters maintain: the layer range, a unit rotation, the dirty marks
// and the derived active flag.
void Node::FieldsWritten() {
    layer_ = std::clamp(layer_, 0, 31);
    localRotation_ = localRotation_.normalized();  // as SetLocalRotation keeps it
    MarkTransformDirty();
    // The derived flag still holds the old state, so this acts as SetActive would have.
    RefreshActiveInHierarchy();
    ++changeEpoch_;
}

std::string Node::Path() const {
    if (!parent_) return name_;
    return parent_->Path() + "/" + name_;
}

// --- activation -----------------------------------------------------------------------

void Node::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

// A node is active when its own flag and its parent's derived flag are both set. Children depend
// on nothing else above them, so an unchanged result ends the walk: toggling a node under an
// inactive parent notifies nobody. The new flag is stored before the scene is told, and parents
// are handled before children.
void Node::RefreshActiveInHierarchy() {
    bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (scene_) scene_->NotifyActiveChanged(*this);
    for (Node* child : childPointers_) child->RefreshActiveInHierarchy();
}

// --- hierarchy ------------------------------------------------------------------------

Node* Node::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return childPointers_[static_cast<std::size_t>(index)];
}

int Node::GetSiblingIndex() const {
    // A node with neither parent nor scene searches its own children, does not find itself there,
    // and so reports 0.
    const auto& siblings = parent_ ? parent_->childPointers_ : (scene_ ? scene_->rootPointers_ : childPointers_);
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin());
}

// Hands ownership to the caller, or returns null when the node is not a direct child. The child's
// scene_ stays set, which lets AdoptChild see a move within one scene and skip registering the
// components again.
std::unique_ptr<Node> Node::DetachChild(Node* child) {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            std::unique_ptr<Node> owned = std::move(children_[i]);
            children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
            childPointers_.erase(childPointers_.begin() + static_cast<std::ptrdiff_t>(i));
            owned->parent_ = nullptr;
            return owned;
        }
    }
    return nullptr;
}

void Node::AdoptChild(std::unique_ptr<Node> child, int index) {
    Node* raw = child.get();
    raw->parent_ = this;
    // With three children, -1 or 7 appends, while 1 inserts before the second child.
    if (index < 0 || index > childCount()) index = childCount();
    children_.insert(children_.begin() + index, std::move(child));
    childPointers_.insert(childPointers_.begin() + index, raw);
    if (raw->scene_ != scene_) raw->SetSceneRecursive(scene_);
}

void Node::SetParent(Node* newParent, bool keepWorld) {
    // Parenting a node to itself or to one of its descendants would close a loop in the tree.
    if (newParent == parent_ || newParent == this || (newParent && newParent->IsChildOf(this))) return;
    // The world pose must be read before detaching, while the old parent still defines it.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();

    std::unique_ptr<Node> self;
    if (parent_) self = parent_->DetachChild(this);
    else if (scene_) self = scene_->DetachRoot(this);
    if (!self) return;  // a detached root owned by a caller cannot be re-parented here
    ++hierarchyEpoch_;

    if (newParent) newParent->AdoptChild(std::move(self));
    else if (scene_) scene_->AdoptTree(std::move(self));

    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3::one();
        // A world scale of 6 under a parent scale of 2 becomes a local 3. Where the parent's scale
        // is nearly zero, the world value is kept undivided.
        auto safeDiv = [](float a, float b) { return std::fabs(b) < kEpsilon ? a : a / b; };
        localScale_ = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)};
    }
    // Needed even without keepWorld: the local pose is then unchanged, but the new parent gives it
    // another world pose.
    MarkTransformDirty();
    RefreshActiveInHierarchy();
}

Node* Node::AddChild(std::unique_ptr<Node> child) {
    if (!child) return nullptr;
    if (scene_) return scene_->AdoptTree(std::move(child), this);
    Node* raw = child.get();
    AdoptChild(std::move(child));
    raw->MarkTransformDirty();
    raw->activeInHierarchy_ = raw->activeSelf_ && activeInHierarchy_;
    return raw;
}

Node* Node::FindChild(std::string_view name) const {
    for (Node* child : childPointers_)
        if (child->name_ == name) return child;
    return nullptr;
}

// Follows direct children one segment at a time. Empty segments are skipped, so "/arm//hand"
// equals "arm/hand", and an empty path returns this node.
Node* Node::Find(std::string_view path) const {
    const Node* current = this;
    while (!path.empty() && current) {
        std::size_t slash = path.find('/');
        std::string_view segment = path.substr(0, slash);
        if (!segment.empty()) current = current->FindChild(segment);
        // Without this exit, npos + 1 would wrap to 0, remove nothing, and search for the last
        // segment again below the node just found.
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Node*>(current);
}

// Searches depth first, so a match deep under the first child wins over the second child itself.
Node* Node::RecursiveFindChild(std::string_view name) const {
    for (Node* child : childPointers_) {
        if (child->name_ == name) return child;
        if (Node* found = child->RecursiveFindChild(name)) return found;
    }
    return nullptr;
}

// A node does not count as its own descendant, which is why SetParent tests for itself separately.
bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = parent_; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

void Node::SetSceneRecursive(Scene* scene) {
    Scene* old = scene_;
    if (old) {
        // The old scene releases the components while scene_ still points to it; a null new scene
        // leaves them unregistered.
        old->UnregisterNodeComponents(*this);
        old->CompactLists();
    }
    if (old && old != scene) ++sceneMoveEpoch_;
    scene_ = scene;
    if (scene_)
        for (auto& c : components_) scene_->RegisterComponent(c.get());
    for (Node* child : childPointers_) child->SetSceneRecursive(scene);
}

// --- transform ------------------------------------------------------------------------

void Node::MarkTransformDirty() {
    worldDirty_ = true;
    ++changeEpoch_;
    ++transformVersion_;
    for (NodeWatcher* watcher : watchers_) watcher->NodeChanged(*this);
    for (Node* child : childPointers_) child->MarkTransformDirty();
}

// Leaves the counters and watchers untouched, so a pose set through SetDrawnLocalPose does not
// register as a change. That method also stores the rotation as given, without normalizing it.
void Node::MarkWorldCacheStale() {
    worldDirty_ = true;
    for (Node* child : childPointers_) child->MarkWorldCacheStale();
}

void Node::SetDrawnLocalPose(Vector3 position, Quaternion rotation, Vector3 scale) {
    localPosition_ = position;
    localRotation_ = rotation;
    localScale_ = scale;
    MarkWorldCacheStale();
}

void Node::UpdateWorldCache() const {
    // A clean node has clean ancestors, because marking runs down the tree and updating runs up
    // first. That makes this early return valid.
    if (!worldDirty_) return;
    if (parent_) {
        parent_->UpdateWorldCache();
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        worldScale_ = Vector3::Scale(parent_->worldScale_, localScale_);
        // Scale, then rotate, then translate: under an unrotated parent at x = 10 with scale 2, a
        // local x of 3 lands at 10 + 2 * 3 = 16.
        worldPosition_ = parent_->worldPosition_ + parent_->worldRotation_ * Vector3::Scale(parent_->worldScale_, localPosition_);
    } else {
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldPosition_ = localPosition_;
    }
    worldDirty_ = false;
}

void Node::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkTransformDirty();
}
void Node::SetLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    MarkTransformDirty();
}
void Node::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkTransformDirty();
}

Vector3 Node::position() const {
    UpdateWorldCache();
    return worldPosition_;
}
Quaternion Node::rotation() const {
    UpdateWorldCache();
    return worldRotation_;
}
Vector3 Node::lossyScale() const {
    UpdateWorldCache();
    return worldScale_;
}

void Node::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Node::SetRotation(Quaternion q) {
    // World rotation is parent times local, so the parent's inverse has to multiply from the left.
    SetLocalRotation(parent_ ? parent_->rotation().Inverse() * q : q);
}

void Node::LookAt(Vector3 worldTarget, Vector3 worldUp) {
    Vector3 d = worldTarget - position();
    // A target at the node's own position gives no direction, so the rotation is kept.
    if (d.sqrMagnitude() < kEpsilon * kEpsilon) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

// Multiplying on the right turns the node about its own axes; on the left it would turn about the
// parent's.
void Node::Rotate(Vector3 localEulerDelta) { SetLocalRotation(localRotation_ * Quaternion::Euler(localEulerDelta)); }

Vector3 Node::TransformPoint(Vector3 local) const {
    UpdateWorldCache();
    return worldPosition_ + worldRotation_ * Vector3::Scale(worldScale_, local);
}

// Undoes TransformPoint in reverse order: x = 16 under a node at 10 with scale 2 gives (16 - 10) /
// 2 = 3. On an axis scaled to nearly zero the answer is 0, as no single local value can be
// recovered.
Vector3 Node::InverseTransformPoint(Vector3 world) const {
    UpdateWorldCache();
    Vector3 v = worldRotation_.Inverse() * (world - worldPosition_);
    auto safeDiv = [](float a, float b) { return std::fabs(b) < kEpsilon ? 0.0f : a / b; };
    return {safeDiv(v.x, worldScale_.x), safeDiv(v.y, worldScale_.y), safeDiv(v.z, worldScale_.z)};
}

// --- components -----------------------------------------------------------------------

Component* Node::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // Set before the scene hears of the component, since isActiveAndEnabled reads node_. Outside a
    // scene, registration waits for SetSceneRecursive.
    raw->node_ = this;
    components_.push_back(std::move(component));
    if (scene_) {
        scene_->RegisterComponent(raw);
        scene_->ActivateComponent(raw);
    }
    return raw;
}

// --- references ------------------------------------------------------------------------

namespace ref_detail {

Object* AsNode(Object* candidate) {
    if (auto* n = dynamic_cast<Node*>(candidate)) return n;
    if (auto* c = dynamic_cast<Component*>(candidate)) return &c->node();
    return nullptr;
}

Object* FindOnNode(Object* candidate, Object* (*cast)(Object*)) {
    // A candidate that fits wins over its siblings; otherwise the first fitting component in
    // attachment order that is not destroyed is taken.
    if (Object* direct = cast(candidate)) return direct;
    auto* node = dynamic_cast<Node*>(AsNode(candidate));
    if (!node) return nullptr;
    for (auto& c : node->components())
        if (!c->IsDestroyed())
            if (Object* hit = cast(c.get())) return hit;
    return nullptr;
}

}  // namespace ref_detail

// --- Component members that need Node and Scene ------------------------------------------

Scene& Component::scene() const { return *node_->scene(); }

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && node_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without a node or scene only the flag is stored. It is set before the scene is called, so
    // isActiveAndEnabled already gives the new answer there.
    if (Scene* s = node_ ? node_->scene() : nullptr) {
        if (enabled) s->ActivateComponent(this);
        else s->DeactivateComponent(this);
    }
}

}  // namespace hm
