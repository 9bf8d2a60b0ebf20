/*
 * Ties colliders to their scene's physics world and turns the three shapes into world-space
 * geometry. Enabling adds a collider to the world, while disabling, destroying and the destructor
 * remove it if world_ is set. The setters store a value and go through ShapeChanged, so the world
 * learns of the change without a rebuild happening inside the setter. WorldGeometry computes from
 * the node's current transform on each call, starting from WorldFrame.
 */
#include "platform/physics/collider.hpp"

#include "platform/assets/type_registry.hpp"
#include "platform/core/node.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/capsule_collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/sphere_collider.hpp"
#include "platform/physics/world_impl.hpp"

namespace hm {

HM_REGISTER_COMPONENT(BoxCollider)
HM_REGISTER_COMPONENT(SphereCollider)
HM_REGISTER_COMPONENT(CapsuleCollider)

namespace {

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

}  // namespace

// --- Collider -----------------------------------------------------------------------------

Collider::~Collider() {
    if (world_) world_->Remove(*this);
}

void Collider::OnEnable() {
    if (Scene* s = node().scene())
        if (PhysicsWorld* w = PhysicsWorld::Of(*s)) w->Add(*this);
}

void Collider::OnDisable() {
    if (world_) world_->Remove(*this);
}

void Collider::OnDestroy() {
    if (world_) world_->Remove(*this);
}

void Collider::ShapeChanged() {
    // Without a world the stored value is enough, since WorldGeometry reads the fields when it is
    // called.
    if (world_) world_->ColliderChanged(*this);
}

void Collider::SetCenter(Vector3 center) {
    center_ = center;
    ShapeChanged();
}

void Collider::SetTrigger(bool trigger) {
    isTrigger_ = trigger;
    ShapeChanged();
}

int Collider::layer() const { return node().layer(); }

Rigidbody* Collider::attachedRigidbody() const {
    // A proxy gives the body the world last assigned, null for a static collider. Before there is
    // one, the search runs from this node upwards and passes over bodies that are not active and
    // enabled.
    if (proxy_) return proxy_->body ? proxy_->body->rigidbody : nullptr;
    for (const Node* n = &node(); n; n = n->parent())
        if (Rigidbody* rb = n->GetComponent<Rigidbody>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::WorldFrame(Vector3& centerOut, Quaternion& rotationOut, Vector3& scaleOut) const {
    const Node& n = node();
    centerOut = n.TransformPoint(center_);
    rotationOut = n.rotation();
    scaleOut = n.lossyScale();
}

// --- the three shapes ---------------------------------------------------------------------

void BoxCollider::SetSize(Vector3 size) {
    size_ = size;
    ShapeChanged();
}

ShapeGeometry BoxCollider::WorldGeometry() const {
    ShapeGeometry g;
    Vector3 scale;
    WorldFrame(g.center, g.rotation, scale);
    g.kind = ShapeKind::Box;
    // Absolute values keep the extents positive under a mirroring scale: size 2 with scale -3
    // gives a half extent of 3.
    g.halfExtents = {std::fabs(size_.x * scale.x) * 0.5f, std::fabs(size_.y * scale.y) * 0.5f,
                     std::fabs(size_.z * scale.z) * 0.5f};
    return g;
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

ShapeGeometry SphereCollider::WorldGeometry() const {
    ShapeGeometry g;
    Vector3 scale;
    WorldFrame(g.center, g.rotation, scale);
    g.kind = ShapeKind::Sphere;
    // A sphere must stay round, so the largest axis scale wins: radius 0.5 under scale (1, -4, 2)
    // becomes 2.
    g.radius = std::fabs(radius_) * std::max(MaxAbs(scale.x, scale.y), std::fabs(scale.z));
    return g;
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    direction_ = axis;
    ShapeChanged();
}

ShapeGeometry CapsuleCollider::WorldGeometry() const {
    ShapeGeometry g;
    Vector3 scale;
    WorldFrame(g.center, g.rotation, scale);
    g.kind = ShapeKind::Capsule;
    // The axis indexes scale below, so an out-of-range direction is clamped: 5 becomes 2.
    g.axis = std::clamp(direction_, 0, 2);
    const float along = std::fabs(scale[g.axis]);
    // The modulo picks the other two axes: for axis 1 they are 2 and 0.
    const float across = MaxAbs(scale[(g.axis + 1) % 3], scale[(g.axis + 2) % 3]);
    g.radius = std::fabs(radius_) * across;
    // Half the height less one cap: unscaled, height 2 and radius 0.5 leave 0.5. Radius 1.5 would
    // leave -0.5, which is raised to 0.
    g.halfSegment = std::max(0.0f, std::fabs(height_) * along * 0.5f - g.radius);
    return g;
}

}  // namespace hm
