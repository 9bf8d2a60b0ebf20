// Collider: the shape of a node for the physics world (a box, a sphere or a capsule; see the
// three subclasses). A collider follows its node: moved, rotated, scaled (by the node's lossy
// scale), re-parented or deactivated. Its layer is its node's layer. A solid collider is part of
// the nearest enabled Rigidbody on its node or an ancestor and moves with it; without one it is
// static. A trigger reports overlaps (OnTriggerEnter) and pushes nothing.
#pragma once

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/shape_geometry.hpp"

namespace hm {

class Rigidbody;
namespace detail {
struct ColliderProxy;
}

class Collider : public Component {
public:
    ~Collider() override;

    Vector3 center() const { return center_; }  // in the node's local space
    void SetCenter(Vector3 center);
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    int layer() const;
    // The body this collider moves with (as of the world's last update), or null.
    Rigidbody* attachedRigidbody() const;
    // The shape in world space as its node stands now.
    virtual ShapeGeometry WorldGeometry() const = 0;
    // The point of the collider nearest to `point` (the point itself when inside).
    Vector3 ClosestPoint(Vector3 point) const { return WorldGeometry().ClosestPoint(point); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // Subclasses call this when a shape value changes, so the world rebuilds the shape.
    void ShapeChanged();
    // Centre and rotation of the shape in world space, and the node's lossy scale.
    void WorldFrame(Vector3& centerOut, Quaternion& rotationOut, Vector3& scaleOut) const;

    Vector3 center_;
    bool isTrigger_ = false;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorld::Impl;
    PhysicsWorld* world_ = nullptr;
    detail::ColliderProxy* proxy_ = nullptr;
};

}  // namespace hm
